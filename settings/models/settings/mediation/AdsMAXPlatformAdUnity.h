/*
 * Pairs a MAX ad unit string with its own Enabled flag, so one unit can be marked off without
 * being removed from its list.
 */
#pragma once

#include <string>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

#define BALANCY_MODELS_SETTINGS_CORE_ADS_MAXPLATFORM_AD_UNITY_FIELDS(X) \
    X(Value, std::string, AdUnit)                                       \
    X(Value, bool, Enabled)

// One MAX ad unit.
class AdsMAXPlatformAdUnity : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsMAXPlatformAdUnity", BALANCY_MODELS_SETTINGS_CORE_ADS_MAXPLATFORM_AD_UNITY_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
