/*
 * Limits the location SDK by two separate values, an overall switch and a list of countries given
 * as strings.
 */
#pragma once

#include <string>
#include <vector>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

#define BALANCY_MODELS_SETTINGS_CORE_HUQ_GENERAL_FIELDS(X) \
    X(Value, std::vector<std::string>, HuqCountries)       \
    X(Value, bool, Enabled)

// Where the location SDK may run.
class HuqGeneral : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.HuqGeneral", BALANCY_MODELS_SETTINGS_CORE_HUQ_GENERAL_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
