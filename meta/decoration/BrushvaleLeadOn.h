#pragma once

#include <cstdint>
#include <functional>

// What Continue on the level-complete screen leads to while the rooms exist:
// after the level before the unlock level the unlock pop-up; after later
// levels the build view when there are points to spend; else the next level.
class BrushvaleLeadOn {
public:
    BrushvaleLeadOn() = delete;

    // Hooks the rule into the level-complete screen.
    static void Install();
    // The rule itself: true when it took the player on (nextLevel then runs
    // when the build view closes), false when the next level should start.
    static bool LeadOn(int32_t wonLevel, std::function<void()> nextLevel);
};
