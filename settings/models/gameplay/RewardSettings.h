/*
 * Combines three fixed coin amounts, by difficulty, with a reference to the rule by which the
 * reward grows.
 */
#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"
#include "settings/models/LevelCompleteRewardSettings.h"

namespace Balancy::Models::Gameplay {

// RewardPerLevel can come back null: ReferenceCheck accepts an empty id silently and reports one
// that does not resolve.
#define BALANCY_MODELS_GAMEPLAY_REWARD_SETTINGS_FIELDS(X)                \
    X(Ref, Balancy::Models::LevelCompleteRewardSettings, RewardPerLevel) \
    X(Value, int32_t, RewardPerLevelEasy)                                \
    X(Value, int32_t, RewardPerLevelMedium)                              \
    X(Value, int32_t, RewardPerLevelHard)

// Coins per won level.
class RewardSettings : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Gameplay.RewardSettings", BALANCY_MODELS_GAMEPLAY_REWARD_SETTINGS_FIELDS)
};

}  // namespace Balancy::Models::Gameplay
