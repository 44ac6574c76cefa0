/*
 * Pairs two boot counts in a flat record, reached through the SplashSettings reference of
 * AdsInterstitial.
 */
#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

// The rows give types and names but no ranges, so a limit such as non-zero is not expressed here.
#define BALANCY_MODELS_SETTINGS_CORE_ADS_INTERSTITIAL_SPLASH_SETTINGS_FIELDS(X) \
    X(Value, int32_t, ShowEveryXBoots)                                          \
    X(Value, int32_t, StartShowingAfterBoots)

// Boot counts that gate the start-up interstitial.
class AdsInterstitialSplashSettings : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsInterstitialSplashSettings", BALANCY_MODELS_SETTINGS_CORE_ADS_INTERSTITIAL_SPLASH_SETTINGS_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
