/*
 * Wraps the connection popup settings in a section model that has a single Ref field and no plain
 * values.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/game/ForceConnectionPopup.h"

namespace Balancy::Models::Settings::Core {

// Qualifying the type keeps it distinct from the field, which has the same name.
#define BALANCY_MODELS_SETTINGS_CORE_CONNECTIVITY_FIELDS(X)                             \
    X(Ref, Balancy::Models::Settings::Core::ForceConnectionPopup, ForceConnectionPopup)

// The connectivity section.
class Connectivity : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.Connectivity", BALANCY_MODELS_SETTINGS_CORE_CONNECTIVITY_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
