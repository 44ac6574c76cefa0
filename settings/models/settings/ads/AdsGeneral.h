/*
 * Groups two ad switches with one count, reached through the General reference of Ads.
 */
#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

// MediatorJsonMaxCount is 64-bit, so storing it in an int32_t could cut off a large value.
#define BALANCY_MODELS_SETTINGS_CORE_ADS_GENERAL_FIELDS(X) \
    X(Value, bool, ShiftBannerCloseButtonPosition)         \
    X(Value, bool, EnableMetricAdaptativeSystem)           \
    X(Value, int64_t, MediatorJsonMaxCount)

// General ad switches.
class AdsGeneral : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsGeneral", BALANCY_MODELS_SETTINGS_CORE_ADS_GENERAL_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
