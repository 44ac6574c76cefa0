#pragma once

#include <string>

#include "engine/scene/Handle.h"
#include "presentation/screens/Screen.h"

namespace engine::UI {
class Text;
}
class ScreenAnimator;

// Where the player lands between levels: the logo, the coin balance, the
// settings button and a Play button that names the next level.
class StartScreen : public VLUserInterface::Screen {
public:
    static constexpr const char* PREFAB_PATH = "Prefabs/Screens/Screen-StartScreen";
    static constexpr const char* SCREEN_ID = "home_screen";
    static constexpr const char* PLAY_LEVEL_KEY = "StartScreen.PlayLevel";

    StartScreen() = default;
    StartScreen(const StartScreen& other);

    std::string GetScreenTypeName() const override { return "StartScreen"; }

    // The way home calls it with false (the next level is shown at once).
    void Setup(bool wasLevelCompleted);
    // The Play button.
    void StartGame();

    void SetPlayLevelText(engine::Handle<engine::UI::Text> text) { m_playLevelText = text; }
    void SetHardBadge(engine::Handle<engine::GameObject> hard, engine::Handle<engine::GameObject> extraHard) {
        m_hardBadge = hard;
        m_extraHardBadge = extraHard;
    }

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowNextLevel();

    engine::Handle<ScreenAnimator> m_screenAnimator;
    engine::Handle<engine::UI::Text> m_playLevelText;
    engine::Handle<engine::GameObject> m_hardBadge;
    engine::Handle<engine::GameObject> m_extraHardBadge;
    bool m_starting = false;
};
