/*
 * Lists the MAX ad units of one platform in three separate Refs fields, one for each ad format.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/mediation/AdsMAXPlatformAdUnity.h"

namespace Balancy::Models::Settings::Core {

// Each list has its own order, so moving a banner unit leaves the interstitial and reward
// sequences unchanged.
#define BALANCY_MODELS_SETTINGS_CORE_ADS_MAXWATERFALL_PLATFORM_FIELDS(X)          \
    X(Refs, Balancy::Models::Settings::Core::AdsMAXPlatformAdUnity, Banner)       \
    X(Refs, Balancy::Models::Settings::Core::AdsMAXPlatformAdUnity, Interstitial) \
    X(Refs, Balancy::Models::Settings::Core::AdsMAXPlatformAdUnity, Reward)

// The ad units of each format on one platform, in waterfall order.
class AdsMAXWaterfallPlatform : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsMAXWaterfallPlatform", BALANCY_MODELS_SETTINGS_CORE_ADS_MAXWATERFALL_PLATFORM_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
