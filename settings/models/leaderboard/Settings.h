/*
 * Carries the leaderboard values that do not belong to a league: a fractional score multiplier,
 * two whole totals and four switches.
 */
#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::VLLeaderboard {

// ContinueButtonOffDelay and ContinueButtonActiveShowDelay are bools, so they can say whether a
// delay applies but not how long it is.
#define BALANCY_MODELS_VLLEADERBOARD_SETTINGS_FIELDS(X) \
    X(Value, float, ScoreMultiplier)                    \
    X(Value, int32_t, TotalPlayers)                     \
    X(Value, int32_t, TotalPlayerScore)                 \
    X(Value, bool, Enabled)                             \
    X(Value, bool, ContinueButtonOnOff)                 \
    X(Value, bool, ContinueButtonOffDelay)              \
    X(Value, bool, ContinueButtonActiveShowDelay)

// Leaderboard switches.
class Settings : public Balancy::Models::BaseModel {
    BALANCY_MODEL("VLLeaderboard.Settings", BALANCY_MODELS_VLLEADERBOARD_SETTINGS_FIELDS)
};

}  // namespace Balancy::Models::VLLeaderboard
