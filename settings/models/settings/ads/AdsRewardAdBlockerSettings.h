/*
 * Times the input blocker of rewarded videos and switches it on or off, as a flat record held by
 * AdsRewardAds.
 */
#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

// OvertimeToKill is 64-bit while Duration and RetryInterval are 32-bit, so keep sums that mix them
// in 64 bits.
#define BALANCY_MODELS_SETTINGS_CORE_ADS_REWARD_AD_BLOCKER_SETTINGS_FIELDS(X) \
    X(Value, int64_t, OvertimeToKill)                                         \
    X(Value, int32_t, Duration)                                               \
    X(Value, bool, Enabled)                                                   \
    X(Value, int32_t, RetryInterval)

// The overlay that blocks input while a rewarded video starts.
class AdsRewardAdBlockerSettings : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsRewardAdBlockerSettings", BALANCY_MODELS_SETTINGS_CORE_ADS_REWARD_AD_BLOCKER_SETTINGS_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
