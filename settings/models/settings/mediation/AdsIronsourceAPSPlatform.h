/*
 * Holds the APS identifiers of one platform: an app key and a separate key for each of the banner,
 * interstitial and reward formats.
 */
#pragma once

#include <string>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

// AdsIronsourceAPSSettings uses this model twice, so a field added here appears for Android and
// iOS alike.
#define BALANCY_MODELS_SETTINGS_CORE_ADS_IRONSOURCE_APSPLATFORM_FIELDS(X) \
    X(Value, std::string, AppKey)                                         \
    X(Value, std::string, BannerKey)                                      \
    X(Value, std::string, InterstitialKey)                                \
    X(Value, std::string, RewardKey)

// APS keys of one platform.
class AdsIronsourceAPSPlatform : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsIronsourceAPSPlatform", BALANCY_MODELS_SETTINGS_CORE_ADS_IRONSOURCE_APSPLATFORM_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
