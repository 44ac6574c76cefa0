/*
 * Assigns mediators to five ad formats, with one flag value per format, as a part held by Ads.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/AdsPlacementProviders.h"

namespace Balancy::Models::Settings::Core {

// Each value is a bit set: 1 is IronSource, 2 is MAX and 3 is both, although 3 has no enumerator.
// Test a bit with a mask, as == misses the combined value.
#define BALANCY_MODELS_SETTINGS_CORE_ADS_PLACEMENT_PROVIDER_WATERFALL_FIELDS(X) \
    X(Value, Balancy::Models::AdsPlacementProviders, Banner)                    \
    X(Value, Balancy::Models::AdsPlacementProviders, Interstitial)              \
    X(Value, Balancy::Models::AdsPlacementProviders, Reward)                    \
    X(Value, Balancy::Models::AdsPlacementProviders, Playable)                  \
    X(Value, Balancy::Models::AdsPlacementProviders, Native)

// The mediators of each ad format, as flags.
class AdsPlacementProviderWaterfall : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsPlacementProviderWaterfall", BALANCY_MODELS_SETTINGS_CORE_ADS_PLACEMENT_PROVIDER_WATERFALL_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
