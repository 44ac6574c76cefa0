#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gameplay/level/GameGeneratorParams.h"
#include "gameplay/level/LevelModel.h"

// The rules a playable level keeps. Each check answers the first broken rule
// as one readable sentence, or nullopt when the level is sound.
class LevelValidator {
public:
    static constexpr int32_t kMaxGridSide = 16;
    static constexpr int32_t kMaxLockedPlanks = 1;
    static constexpr int32_t kMaxKeyPlanks = 3;
    static constexpr int32_t kMaxColors = 4;
    static constexpr int32_t kMaxColorsPerShredder = 2;

    // Grid 1..16 a side; at least one plank; planks 1 to 3 long and one wide,
    // their direction along their length, inside the grid, on no blocked cell
    // and overlapping none; every non-golden plank coloured; the full rim with
    // each record at its place and at most two colours a shredder; robots
    // between two way-point shredders of one side (corners are no rim cells),
    // matching the way-point flags; at most one locked plank, only with a key,
    // and three keys; at most four colours in all.
    static std::optional<std::string> ValidatePlayable(const LevelModel& level);
    // The palette: at most four colours.
    static std::optional<std::string> ValidateParams(const GameGeneratorParams& params);
};
