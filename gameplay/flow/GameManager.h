#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/utils/objects/MonoSingleton.h"
#include "engine/scene/Handle.h"

class LevelVariantData;

namespace engine::UI {
class Canvas;
}
namespace VLUserInterface {
class Screen;
}

// The spine of a level: from the start screen into a level, completing it,
// failing it, restarting it and going home. The end of a level is decided by
// GameplayProgressManager, which calls LevelComplete or GameOver here.
//
// Log lines (channel GAME_CORE): "Level start: " + number, "Level won: " +
// number, "Game over: " + context, "Level failed: " + number.
class GameManager : public ZUDiru::Utils::MonoSingleton<GameManager> {
public:
    static constexpr const char* TypeName = "GameManager";
    static constexpr int32_t TARGET_FRAME_RATE = 60;
    static constexpr const char* GAME_OVER_POPUP = "Prefabs/Popups/PopUp-GameOver";
    static constexpr const char* LEVEL_COMPLETE_POPUP = "Prefabs/Popups/PopUp-LevelComplete";

    GameManager() = default;
    GameManager(const GameManager& other) = default;

    // The root canvas of the screen stack; set before the instance initialises
    // (the scene does it), or later with SetCanvas (which also pushes the start
    // screen when it was not shown yet).
    static void SetSceneCanvas(engine::Handle<engine::UI::Canvas> canvas);
    void SetCanvas(engine::Handle<engine::UI::Canvas> canvas);

    // Starts the current level: the board builds it on the game-started event.
    void StartGame();
    // Opens the game-over pop-up with the context, unless one is open already.
    void GameOver(const std::string& context);
    // Completes the level: counters reset, stage completed (the level index
    // advances), the level-won pop-up, save written.
    void LevelComplete();
    // Counts a failed attempt and ends the game; directToHome then goes to the start screen.
    void Fail(bool directToHome);
    // true: starts the next game at once; false: the start screen replaces the top screen.
    void Home(bool startGame);
    // Fails the level and starts it again.
    void Restart();

    // The variant of the current level at that difficulty (0 = easy); null
    // (with an error line) when the level order or the variant is missing.
    std::shared_ptr<LevelVariantData> GetCurrentLevelVariant(int32_t difficulty) const;
    // The same without a running instance (the board's provider).
    static std::shared_ptr<LevelVariantData> CurrentLevelVariant(int32_t difficulty);

    // Per-level counters in save data.
    int32_t AttemptNb() const;
    void SetAttemptNb(int32_t value);
    int32_t Continues() const;
    void SetContinues(int32_t value);
    int32_t ExtraMoves() const;
    void SetExtraMoves(int32_t value);

    static void ResetForTests();

protected:
    void Init() override;
    void OnDestroy() override;

private:
    void OnLevelGenerated();
    // Moves the current level index past entries of the level order that name no record.
    void PassOverMissingLevels();
    void ShowStartScreen();
    // The views (GameManagerViews.cpp).
    void ShowGameOverPopUp(const std::string& context);
    void ShowLevelCompletePopUp();
    void SetUpStartScreen(engine::Handle<VLUserInterface::Screen> screen);

    engine::Handle<engine::UI::Canvas> m_canvas;
    bool m_startScreenShown = false;
    uint64_t m_levelGeneratedToken = 0;
};
