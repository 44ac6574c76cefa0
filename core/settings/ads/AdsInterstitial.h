#pragma once

#include "core/settings/ads/AdsInterstitialLocation.h"
#include "core/settings/ads/AdsInterstitialSplashSettings.h"
#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
// StartDelay: real-time ms after application start before the first interstitial.
// GlobalCooldown: minimum ms between two interstitials.
// StartDelayFirst: on the first boot, a second start delay (ms) that must also have passed.
// EnableDoubleIntSystem: a consecutive second interstitial is allowed.
#define VLGAMESETTINGS_ADS_INTERSTITIAL_PROPERTIES(X)         \
    X(int32_t, StartDelay)                                    \
    X(int32_t, GlobalCooldown)                                \
    X(int32_t, StartDelayFirst)                               \
    X(List<Section<AdsInterstitialLocation>>, Locations)      \
    X(Section<AdsInterstitialSplashSettings>, SplashSettings) \
    X(bool, EnableDoubleIntSystem)

// Interstitial timing and the places where one may show. Read-only once built.
class AdsInterstitial {
public:
    virtual ~AdsInterstitial();

    VLGAMESETTINGS_ADS_INTERSTITIAL_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// AdsInterstitial over plain stored values, each at its type's default until set.
class StoredAdsInterstitial : public AdsInterstitial {
public:
    VLGAMESETTINGS_ADS_INTERSTITIAL_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_ADS_INTERSTITIAL_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
