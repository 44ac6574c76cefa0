/*
 * Joins the overall interstitial delays and cooldown with an ordered id list of locations and a
 * reference to the boot rules.
 */
#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/ads/AdsInterstitialLocation.h"
#include "settings/models/settings/ads/AdsInterstitialSplashSettings.h"

namespace Balancy::Models::Settings::Core {

// Locations gives one entry per id, null where an id does not resolve: three ids with one unknown
// still give three entries, so test each before use. ReferenceCheck reports an empty id in this
// list, but not an empty SplashSettings.
#define BALANCY_MODELS_SETTINGS_CORE_ADS_INTERSTITIAL_FIELDS(X)                            \
    X(Refs, Balancy::Models::Settings::Core::AdsInterstitialLocation, Locations)           \
    X(Ref, Balancy::Models::Settings::Core::AdsInterstitialSplashSettings, SplashSettings) \
    X(Value, bool, EnableDoubleIntSystem)                                                  \
    X(Value, int32_t, StartDelay)                                                          \
    X(Value, int32_t, GlobalCooldown)                                                      \
    X(Value, int32_t, StartDelayFirst)

// Interstitial timing (milliseconds) and locations.
class AdsInterstitial : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsInterstitial", BALANCY_MODELS_SETTINGS_CORE_ADS_INTERSTITIAL_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
