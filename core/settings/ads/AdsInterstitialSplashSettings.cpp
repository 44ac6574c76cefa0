/*
 * Implements the stored boot counts for the start-up interstitial; both are 0 until set, so guard
 * any division by them.
 */
#include "core/settings/ads/AdsInterstitialSplashSettings.h"

#include <utility>

namespace VLGameSettings {

AdsInterstitialSplashSettings::~AdsInterstitialSplashSettings() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAdsInterstitialSplashSettings, Type, Name)
VLGAMESETTINGS_ADS_INTERSTITIAL_SPLASH_SETTINGS_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
