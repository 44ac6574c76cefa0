/*
 * Drives a level from start screen to result by changing save counters, raising core events,
 * reporting analytics and switching screens. StartGame only announces the game; the game screen
 * and the stage start follow in OnLevelGenerated, once the level-generated event arrives.
 * LevelComplete and Fail then close the stage, and Restart and Home lead on from there. The
 * current level index lives in the save data, not here, so its value depends on whether the stage
 * has already been completed.
 */
#include "gameplay/flow/GameManager.h"

#include <string>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/events/GameCoreEvents.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/GameCoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/save/buckets/game/BucketGameplay.h"
#include "core/stats/UseStatsManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "gameplay/flow/FlowAnalytics.h"
#include "gameplay/flow/GameScreenManager.h"
#include "gameplay/flow/GameplayProgressManager.h"
#include "gameplay/level/LevelManager.h"
#include "presentation/audio/AudioAccess.h"
#include "presentation/screens/ScreenManager.h"
#include "presentation/vorlen/Vorlen.h"

namespace {

using ZUDiru::Debugging::Debugger;
using VLGameCore::Events::GameCoreEvents;
constexpr int32_t kChannel = SharedSystems::GAME_CORE;

// Holds the canvas outside the instance, so it can be set before one exists; Init picks it up.
engine::Handle<engine::UI::Canvas>& SceneCanvas() {
    static engine::Handle<engine::UI::Canvas> canvas;
    return canvas;
}

// The stored index counts from zero: index 3 reads "4" in logs and milestones.
std::string LevelNumberText() { return std::to_string(Vorlen::CurrentLevel() + 1); }

}  // namespace

void GameManager::SetSceneCanvas(engine::Handle<engine::UI::Canvas> canvas) {
    SceneCanvas() = canvas;
    // An instance that already ran Init would not look at the stored canvas again, so it is told
    // directly.
    if (Exist()) Instance()->SetCanvas(canvas);
}

void GameManager::SetCanvas(engine::Handle<engine::UI::Canvas> canvas) {
    m_canvas = canvas;
    // Once the start screen has been dealt with, a new canvas only replaces the handle.
    if (!m_startScreenShown && m_canvas) ShowStartScreen();
}

void GameManager::Init() {
    // The callback captures this, so the token is kept for OnDestroy to unsubscribe before the
    // object goes away.
    m_levelGeneratedToken = GameCoreEvents::LevelGeneratedEvent.Subscribe([this] { OnLevelGenerated(); }, this);
    // A canvas given through SetCanvas takes precedence over the scene's.
    if (!m_canvas) m_canvas = SceneCanvas();
    if (m_canvas) ShowStartScreen();
    Vorlen::CheckCanPlay();
    // The settings packet of the analytics belongs to the game's analytics senders.
    if (ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core()) {
        ZUDiru::Stats::UseStatsManager* stats = core->GetUseStats();
        // Music is switched off on the first boot only; later boots leave the setting as it is.
        if (stats && stats->GetNumberOfBoots() == 1) {
            if (ZUDiru::Umbrella::AudioAccess* audio = ZUDiru::Umbrella::Audio()) audio->SetMusicEnabled(false);
        }
    }
    engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
}

void GameManager::OnDestroy() {
    GameCoreEvents::LevelGeneratedEvent.Unsubscribe(m_levelGeneratedToken);
    m_levelGeneratedToken = 0;
    MonoSingleton::OnDestroy();
}

void GameManager::ShowStartScreen() {
    VLUserInterface::ScreenManager* stack = VLUserInterface::ScreenManager::Instance();
    // Returning before the flag is set lets a later SetCanvas try again.
    if (!stack || !m_canvas) return;
    // Set even when a screen is already open, so that a later canvas does not push the start
    // screen over it.
    m_startScreenShown = true;
    // A scene that opened its first view itself keeps it.
    if (stack->GetScreenStackCount() > 0) return;
    // The stack needs its root canvas before the push.
    stack->SetRootCanvas(m_canvas.get());
    GameScreenManager::PushScreen(GameScreenManager::ScreenID::START_SCREEN, false);
}

// Looks up the next playable index from the current one and stores it as the new current level. If
// index 3 has no record and 4 is returned, the warning says level 5 plays instead of level 4, and
// the index becomes 4. A negative result leaves the index alone.
void GameManager::PassOverMissingLevels() {
    LevelManager* levels = LevelManager::Instance();
    if (!levels) return;
    ZUDiru::Umbrella::GameCoreAccess* gameCore = ZUDiru::Umbrella::GameCore();
    auto* progress = gameCore ? gameCore->ProgressManager() : nullptr;
    if (!progress) return;
    const int32_t current = Vorlen::CurrentLevel();
    const int32_t playable = levels->NextPlayableLevel(current);
    if (playable < 0 || playable == current) return;
    Debugger::Warning("Level " + std::to_string(current + 1) + " has no level record; level " +
                          std::to_string(playable + 1) + " plays instead",
                      kChannel);
    progress->OverrideLevel(playable);
}

void GameManager::StartGame() {
    // A none entry in the level order keeps its index but is never played.
    PassOverMissingLevels();
    // Logged after the index may have moved, so the number is that of the level really played.
    Debugger::Log("Level start: " + LevelNumberText(), kChannel);
    GameCoreEvents::SendGameStartedEvent();
    FlowAnalytics::SendMilestone("start_" + LevelNumberText(), true);
}

// Runs for every generated level and swaps the top screen for the game screen, after the analytics
// packets are reset.
void GameManager::OnLevelGenerated() {
    // The level's play time and layout count from here, before "game_start" carries them.
    FlowAnalytics::ResetLevelGeneratedPackets();
    FlowAnalytics::SendGenericAnalytic("game_start");
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_SCREEN, false);
    if (ZUDiru::Umbrella::GameCoreAccess* gameCore = ZUDiru::Umbrella::GameCore())
        if (auto* progress = gameCore->ProgressManager()) progress->StartStage(-1, -1, "");
}

// Changes no counters and does not fail the stage; that happens in Fail.
void GameManager::GameOver(const std::string& context) {
    Debugger::Log("Game over: " + context, kChannel);
    ShowGameOverPopUp(context);
}

// The order matters: the log line needs the index of the level just won, and the reward milestone
// needs the one after it.
void GameManager::LevelComplete() {
    SetAttemptNb(0);
    SetContinues(0);
    SetExtraMoves(0);
    Debugger::Log("Level won: " + LevelNumberText(), kChannel);
    FlowAnalytics::SendGenericAnalytic("game_won");
    GameCoreEvents::SendGameplayLevelCompletedEvent();
    if (ZUDiru::Umbrella::GameCoreAccess* gameCore = ZUDiru::Umbrella::GameCore())
        if (auto* progress = gameCore->ProgressManager()) progress->CompleteStage(1, -1, -1, "");
    ShowLevelCompletePopUp();
    // No + 1 here, because completing the stage has advanced the index. Winning index 3 leaves 4,
    // giving "reward_4", which matches the earlier "start_4".
    FlowAnalytics::SendMilestone("reward_" + std::to_string(Vorlen::CurrentLevel()), true);
    // Saving last takes in the cleared counters and the advanced level.
    Vorlen::Save();
}

void GameManager::Fail(bool directToHome) {
    // Attempts add up over repeated failures until LevelComplete sets them back to 0.
    SetAttemptNb(AttemptNb() + 1);
    Debugger::Log("Level failed: " + LevelNumberText(), kChannel);
    if (ZUDiru::Umbrella::GameCoreAccess* gameCore = ZUDiru::Umbrella::GameCore())
        if (auto* progress = gameCore->ProgressManager()) progress->FailStage(-1, -1, "");
    GameCoreEvents::SendGameOverEvent();
    if (directToHome) Home(false);
}

void GameManager::Home(bool startGame) {
    if (startGame) {
        // No screen is changed on this path; OnLevelGenerated does that when the level is ready.
        StartGame();
        return;
    }
    // Leaving without a game over (the settings' exit) must not leave an end
    // check behind that would judge the cleared board.
    if (GameplayProgressManager::Exist()) GameplayProgressManager::Instance()->CancelEndCheck();
    engine::Handle<VLUserInterface::Screen> screen =
        GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::START_SCREEN, false);
    // The handle may be empty if the replacement failed; the setup copes with that.
    SetUpStartScreen(screen);
}

void GameManager::Restart() {
    // Passing false keeps Fail from going to the start screen, since a new game screen is pushed
    // below.
    Fail(false);
    GameCoreEvents::SendGameRestartedEvent();
    GameScreenManager::PopScreen();
    GameScreenManager::PushScreen(GameScreenManager::ScreenID::GAME_SCREEN, false);
    StartGame();
}

// A counter that was never saved reads as 0.
int32_t GameManager::AttemptNb() const { return Vorlen::GetInt(BucketGameplay::LEVEL_ATTEMPTS, 0); }
void GameManager::SetAttemptNb(int32_t value) { Vorlen::SetInt(BucketGameplay::LEVEL_ATTEMPTS, value); }
int32_t GameManager::Continues() const { return Vorlen::GetInt(BucketGameplay::LEVEL_CONTINUES, 0); }
void GameManager::SetContinues(int32_t value) { Vorlen::SetInt(BucketGameplay::LEVEL_CONTINUES, value); }
int32_t GameManager::ExtraMoves() const { return Vorlen::GetInt(BucketGameplay::LEVEL_EXTRA_MOVES, 0); }
void GameManager::SetExtraMoves(int32_t value) { Vorlen::SetInt(BucketGameplay::LEVEL_EXTRA_MOVES, value); }

std::shared_ptr<LevelVariantData> GameManager::GetCurrentLevelVariant(int32_t difficulty) const {
    return CurrentLevelVariant(difficulty);
}

void GameManager::ResetForTests() {
    // The canvas is static and would otherwise carry over into the next instance's Init.
    SceneCanvas() = {};
    MonoSingleton::ResetForTests();
}
