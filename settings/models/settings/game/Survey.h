/*
 * Gives the survey its own section, whose one Ref leads to the address, switch and display
 * thresholds in SurveyGeneral.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/game/SurveyGeneral.h"

namespace Balancy::Models::Settings::Core {

#define BALANCY_MODELS_SETTINGS_CORE_SURVEY_FIELDS(X)               \
    X(Ref, Balancy::Models::Settings::Core::SurveyGeneral, General)

// The survey section.
class Survey : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.Survey", BALANCY_MODELS_SETTINGS_CORE_SURVEY_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
