/*
 * Implements the stored input-blocker settings for rewarded videos; an object nobody fills reads
 * as disabled, with all its times at 0.
 */
#include "core/settings/ads/AdsRewardAdBlockerSettings.h"

#include <utility>

namespace VLGameSettings {

AdsRewardAdBlockerSettings::~AdsRewardAdBlockerSettings() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAdsRewardAdBlockerSettings, Type, Name)
VLGAMESETTINGS_ADS_REWARD_AD_BLOCKER_SETTINGS_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
