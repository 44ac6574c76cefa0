#pragma once

#include <string>

// The "move" event: one per counted move outcome, with the level's packets
// (game state, geometry, inventory, moves).
class MoveAnalytics {
public:
    MoveAnalytics() = delete;

    static constexpr const char* EVENT_NAME = "move";
    static constexpr const char* SHRED = "shred";
    static constexpr const char* UNLOCK = "unlock";
    static constexpr const char* MISS_COLOR = "miss_color";
    static constexpr const char* MISS_SHREDDER = "miss_shredder";
    static constexpr const char* EMPTY = "empty";
    static constexpr const char* FROZEN = "frozen";

    // A non-empty type sets bool 0 = (type is "shred") and string 0 = type.
    static void SendEvent(const std::string& moveType);
};
