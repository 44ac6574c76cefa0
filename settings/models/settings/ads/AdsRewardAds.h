/*
 * Puts one cooldown number beside the blocker settings, which it holds itself. Ads holds this
 * record in turn, so the path from Ads to the blocker uses no reference by id.
 */
#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/ads/AdsRewardAdBlockerSettings.h"

namespace Balancy::Models::Settings::Core {

#define BALANCY_MODELS_SETTINGS_CORE_ADS_REWARD_ADS_FIELDS(X)                             \
    X(Value, int32_t, InterstitialCoolDown)                                               \
    X(Held, Balancy::Models::Settings::Core::AdsRewardAdBlockerSettings, BlockerSettings)

// Rewarded-video settings.
class AdsRewardAds : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsRewardAds", BALANCY_MODELS_SETTINGS_CORE_ADS_REWARD_ADS_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
