#pragma once

#include <functional>
#include <string>

// Where the level's views report to the game's analytics. The analytics of
// the gameplay are hooked in here by their own module; until then each
// report only writes a log line on the game-core channel.
class HudAnalytics {
public:
    HudAnalytics() = delete;

    struct Hooks {
        // The player-screen event with the screen id.
        std::function<void(const std::string& screenId)> screenShown;
        // The game-loss funnel: opened with the context, closed with "revive" or "give_up".
        std::function<void(const std::string& context)> gameLossOpened;
        std::function<void(const std::string& result)> gameLossClosed;
        // A generic funnel event ("game_resume", "game_lost") with its context.
        std::function<void(const std::string& name, const std::string& context)> funnelEvent;
        // The end of the level-won celebration with its context ("timer", "next").
        std::function<void(const std::string& context)> levelEndCelebrationClosed;
    };
    static void SetHooks(Hooks hooks);
    static void ResetForTests();

    static void ScreenShown(const std::string& screenId);
    static void GameLossOpened(const std::string& context);
    static void GameLossClosed(const std::string& result);
    static void FunnelEvent(const std::string& name, const std::string& context);
    static void LevelEndCelebrationClosed(const std::string& context);
};
