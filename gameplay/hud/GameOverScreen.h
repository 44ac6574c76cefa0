#pragma once

#include <string>

#include "engine/scene/Handle.h"
#include "presentation/screens/Screen.h"

class ScreenAnimator;

// A full-screen game-over view with a way home. The level flow shows the
// game-over pop-up instead; the screen is kept for scenes that bind it.
class GameOverScreen : public VLUserInterface::Screen {
public:
    static constexpr const char* PREFAB_PATH = "Prefabs/Screens/Screen-GameOver";

    GameOverScreen() = default;
    GameOverScreen(const GameOverScreen& other);

    std::string GetScreenTypeName() const override { return "GameOverScreen"; }

    // Button: the outro, then home.
    void HomeScreen();

protected:
    void Awake() override;

private:
    engine::Handle<ScreenAnimator> m_screenAnimator;
    bool m_leaving = false;
};
