#pragma once

#include "core/settings/ads/AdsBreakPopup.h"
#include "core/settings/ads/AdsInterstitial.h"
#include "core/settings/mediation/AdsPlacementProviderWaterfall.h"
#include "core/settings/ads/AdsPlayerAdScore.h"
#include "core/settings/ads/AdsRewardAds.h"
#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
// EnableMetricAdaptiveAdSystem: the metric-adaptive interstitial cool-down instead of the fixed one.
// MediatorJsonMaxCount: the ad providers' cap on the mediator's JSON data.
#define VLGAMESETTINGS_ADS_PROPERTIES(X)                                  \
    X(Section<AdsInterstitial>, Interstitials)                            \
    X(Section<AdsRewardAds>, RewardAds)                                   \
    X(Section<AdsBreakPopup>, BreakPopup)                                 \
    X(Section<AdsPlacementProviderWaterfall>, PlacementProviderWaterfall) \
    X(Section<AdsPlayerAdScore>, PlayerAdScore)                           \
    X(bool, EnableMetricAdaptiveAdSystem)                                 \
    X(int64_t, MediatorJsonMaxCount)                                      \
    X(bool, ShiftBannerCloseButtonPosition)

// Ad timing, waterfalls and the ad score. Read-only once built.
class Ads {
public:
    virtual ~Ads();

    VLGAMESETTINGS_ADS_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// Ads over plain stored values, each at its type's default until set.
class StoredAds : public Ads {
public:
    VLGAMESETTINGS_ADS_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_ADS_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
