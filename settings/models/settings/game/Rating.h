/*
 * Places the rating prompt's settings behind a single Ref named General, so the section itself
 * stores no plain values.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/game/RatingGeneral.h"

namespace Balancy::Models::Settings::Core {

#define BALANCY_MODELS_SETTINGS_CORE_RATING_FIELDS(X)               \
    X(Ref, Balancy::Models::Settings::Core::RatingGeneral, General)

// The rating section.
class Rating : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.Rating", BALANCY_MODELS_SETTINGS_CORE_RATING_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
