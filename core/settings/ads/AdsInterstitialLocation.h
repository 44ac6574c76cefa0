#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
// Location: matched against the name the caller gives.
// Cooldown: minimum ms between two interstitials here.
// Probability: chance of a consecutive interstitial here.
// ImpressionsThreshold, NoFillImpressionsThreshold: ad-score thresholds of the metric-adaptive
// system, normally and after a no-fill.
#define VLGAMESETTINGS_ADS_INTERSTITIAL_LOCATION_PROPERTIES(X) \
    X(Text, Location)                                          \
    X(bool, CanShow)                                           \
    X(int64_t, Cooldown)                                       \
    X(float, Probability)                                      \
    X(bool, EnableAdBreakPopup)                                \
    X(List<float>, ImpressionsThreshold)                       \
    X(List<float>, NoFillImpressionsThreshold)

// One place in the game where an interstitial may show. Read-only once built.
class AdsInterstitialLocation {
public:
    virtual ~AdsInterstitialLocation();

    VLGAMESETTINGS_ADS_INTERSTITIAL_LOCATION_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// AdsInterstitialLocation over plain stored values, each at its type's default until set.
class StoredAdsInterstitialLocation : public AdsInterstitialLocation {
public:
    VLGAMESETTINGS_ADS_INTERSTITIAL_LOCATION_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_ADS_INTERSTITIAL_LOCATION_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
