#pragma once

#include "core/settings/ads/AdsRewardAdBlockerSettings.h"
#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
// InterstitialCoolDown: minimum ms after a rewarded video before an interstitial.
#define VLGAMESETTINGS_ADS_REWARD_ADS_PROPERTIES(X)         \
    X(int32_t, InterstitialCoolDown)                        \
    X(Section<AdsRewardAdBlockerSettings>, BlockerSettings)

// Rewarded-video settings. Read-only once built.
class AdsRewardAds {
public:
    virtual ~AdsRewardAds();

    VLGAMESETTINGS_ADS_REWARD_ADS_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// AdsRewardAds over plain stored values, each at its type's default until set.
class StoredAdsRewardAds : public AdsRewardAds {
public:
    VLGAMESETTINGS_ADS_REWARD_ADS_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_ADS_REWARD_ADS_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
