/*
 * Stores an Ostrel app id for each mobile platform and two 64-bit banner timings.
 */
#pragma once

#include <cstdint>
#include <string>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

// Both timings are in milliseconds, as their InMs suffix says, so a 30-second refresh is written
// as 30000.
#define BALANCY_MODELS_SETTINGS_CORE_ADS_OSTREL_GENERAL_FIELDS(X) \
    X(Value, std::string, AppIdAndroid)                           \
    X(Value, std::string, AppIdIOS)                               \
    X(Value, int64_t, BannerRefreshTimeInMs)                      \
    X(Value, int64_t, RetryBannerAdsRequestTimeAfterLostBidInMs)

// Ostrel app ids and banner timing.
class AdsOstrelGeneral : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsOstrelGeneral", BALANCY_MODELS_SETTINGS_CORE_ADS_OSTREL_GENERAL_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
