/*
 * Holds one league as a flat record of two whole numbers, which LeagueSettings lists by id in
 * LeaguesData.
 */
#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models {

#define BALANCY_MODELS_LEAGUE_DATA_FIELDS(X)  \
    X(Value, int32_t, LeagueMaxScore)         \
    X(Value, int32_t, LeagueMinPromotionRank)

// One league of the leaderboard.
class LeagueData : public BaseModel {
    BALANCY_MODEL("LeagueData", BALANCY_MODELS_LEAGUE_DATA_FIELDS)
};

}  // namespace Balancy::Models
