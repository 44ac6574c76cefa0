/*
 * Keeps the IronSource app keys as three separate strings, for Android, China and iOS, together
 * with the AdQuality flag.
 */
#pragma once

#include <string>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

// The China key is a field of its own, so it can differ from the Android key.
#define BALANCY_MODELS_SETTINGS_CORE_ADS_IRONSOURCE_GENERAL_FIELDS(X) \
    X(Value, bool, AdQuality)                                         \
    X(Value, std::string, AppKeyAndroid)                              \
    X(Value, std::string, AppKeyChina)                                \
    X(Value, std::string, AppKeyIOS)

// IronSource app keys.
class AdsIronsourceGeneral : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsIronsourceGeneral", BALANCY_MODELS_SETTINGS_CORE_ADS_IRONSOURCE_GENERAL_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
