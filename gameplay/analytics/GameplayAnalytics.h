#pragma once

#include <string>

// Hooks the game's analytics senders into the places that raise them: the
// level flow's milestones and funnel, the board's move outcomes, the HUD's
// screens and pop-ups, the settings pop-up, and the level start that resets
// the level's packets. Installing twice changes nothing.
class GameplayAnalytics {
public:
    GameplayAnalytics() = delete;

    static void Install();
    // Drops every hook (tests).
    static void Uninstall();

    // What a level start does to the packets: geometry, game state, moves
    // and inventory are reset (made on first use).
    static void ResetLevelPackets();
    // What a laid-out level does: game state and geometry are reset.
    static void ResetLayoutPackets();
    // The board's name for a move outcome, counted and sent.
    static void CountMove(const std::string& what);
};
