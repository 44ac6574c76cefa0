/*
 * A flat record of growth numbers for the level-complete reward, reached by id from the
 * RewardPerLevel reference of RewardSettings.
 */
#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models {

// The starting value and the step may be fractional; the level cap is whole.
#define BALANCY_MODELS_LEVEL_COMPLETE_REWARD_SETTINGS_FIELDS(X) \
    X(Value, float, InitialValue)                               \
    X(Value, float, Increment)                                  \
    X(Value, int32_t, MaxLevelCap)

// How the level-complete reward grows with the level.
class LevelCompleteRewardSettings : public BaseModel {
    BALANCY_MODEL("LevelCompleteRewardSettings", BALANCY_MODELS_LEVEL_COMPLETE_REWARD_SETTINGS_FIELDS)
};

}  // namespace Balancy::Models
