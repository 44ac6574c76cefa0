/*
 * Ties the ordered list of leagues to the timing and score numbers that go with them; the leagues
 * are separate LeagueData entries found by id.
 */
#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"
#include "settings/models/LeagueData.h"

namespace Balancy::Models::VLLeaderboard {

// NumOfLeagues is a value of its own and is not derived from LeaguesData, so a change to the list
// must be matched there by hand.
#define BALANCY_MODELS_VLLEADERBOARD_LEAGUE_SETTINGS_FIELDS(X) \
    X(Refs, Balancy::Models::LeagueData, LeaguesData)          \
    X(Value, int32_t, LeagueTimeInHours)                       \
    X(Value, int32_t, NumOfLeagues)                            \
    X(Value, int32_t, InitialLeaderScoreGap)                   \
    X(Value, float, ScoreDiffConstant)                         \
    X(Value, float, PowerFactor)                               \
    X(Value, int32_t, BufferTimeInHours)

// The leagues.
class LeagueSettings : public Balancy::Models::BaseModel {
    BALANCY_MODEL("VLLeaderboard.LeagueSettings", BALANCY_MODELS_VLLEADERBOARD_LEAGUE_SETTINGS_FIELDS)
};

}  // namespace Balancy::Models::VLLeaderboard
