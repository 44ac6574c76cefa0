/*
 * Describes one attribution event by its name, with its own switch and a list of integer values.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

// The vector type passes as one macro argument because it contains no comma; a type such as
// std::map<int, int> would be split in two.
#define BALANCY_MODELS_SETTINGS_CORE_APPS_FLYER_CUSTOM_EVENTS_FIELDS(X) \
    X(Value, std::string, EventName)                                    \
    X(Value, bool, Enabled)                                             \
    X(Value, std::vector<int32_t>, EventValues)

// An attribution event that may be sent.
class AppsFlyerCustomEvents : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AppsFlyerCustomEvents", BALANCY_MODELS_SETTINGS_CORE_APPS_FLYER_CUSTOM_EVENTS_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
