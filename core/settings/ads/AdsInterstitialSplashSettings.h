#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_ADS_INTERSTITIAL_SPLASH_SETTINGS_PROPERTIES(X) \
    X(int32_t, StartShowingAfterBoots)                                \
    X(int32_t, ShowEveryXBoots)

// Boot counts that gate the interstitial at start-up. Read-only once built.
class AdsInterstitialSplashSettings {
public:
    virtual ~AdsInterstitialSplashSettings();

    VLGAMESETTINGS_ADS_INTERSTITIAL_SPLASH_SETTINGS_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// AdsInterstitialSplashSettings over plain stored values, each at its type's default until set.
class StoredAdsInterstitialSplashSettings : public AdsInterstitialSplashSettings {
public:
    VLGAMESETTINGS_ADS_INTERSTITIAL_SPLASH_SETTINGS_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_ADS_INTERSTITIAL_SPLASH_SETTINGS_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
