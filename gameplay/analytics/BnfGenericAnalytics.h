#pragma once

#include <string>

// The level funnel: "game_start", "game_won", "game_resume", "game_lost",
// each with bool 4 = true, string 0 = the context when there is one, and
// every level packet (game state, geometry, inventory, moves, settings).
class BnfGenericAnalytics {
public:
    BnfGenericAnalytics() = delete;

    static constexpr const char* GAME_START = "game_start";
    static constexpr const char* GAME_WON = "game_won";
    static constexpr const char* GAME_RESUME = "game_resume";
    static constexpr const char* GAME_LOST = "game_lost";

    static void SendGenericAnalytic(const std::string& name, const std::string& context = "");
};
