/*
 * Forms the section for the location SDK around one Held HuqGeneral, which carries the country
 * list and the switch.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/services/HuqGeneral.h"

namespace Balancy::Models::Settings::Core {

#define BALANCY_MODELS_SETTINGS_CORE_HUQ_FIELDS(X)                \
    X(Held, Balancy::Models::Settings::Core::HuqGeneral, General)

// The location SDK section.
class Huq : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.Huq", BALANCY_MODELS_SETTINGS_CORE_HUQ_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
