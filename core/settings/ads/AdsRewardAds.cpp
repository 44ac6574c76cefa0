/*
 * Implements the stored rewarded-video settings; the nested blocker section is null until set, so
 * readers must check it.
 */
#include "core/settings/ads/AdsRewardAds.h"

#include <utility>

namespace VLGameSettings {

AdsRewardAds::~AdsRewardAds() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAdsRewardAds, Type, Name)
VLGAMESETTINGS_ADS_REWARD_ADS_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
