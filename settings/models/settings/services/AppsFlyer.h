/*
 * Combines one Held AppsFlyerGeneral with a HeldList of custom events, so the general values exist
 * once while the events can vary in number.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/services/AppsFlyerCustomEvents.h"
#include "settings/models/settings/services/AppsFlyerGeneral.h"

namespace Balancy::Models::Settings::Core {

// The HeldList row names the element type, not a vector of it.
#define BALANCY_MODELS_SETTINGS_CORE_APPS_FLYER_FIELDS(X)                             \
    X(Held, Balancy::Models::Settings::Core::AppsFlyerGeneral, General)               \
    X(HeldList, Balancy::Models::Settings::Core::AppsFlyerCustomEvents, CustomEvents)

// The attribution section.
class AppsFlyer : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AppsFlyer", BALANCY_MODELS_SETTINGS_CORE_APPS_FLYER_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
