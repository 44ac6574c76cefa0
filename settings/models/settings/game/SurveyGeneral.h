/*
 * Sets up the in-game survey with its address, a switch, a number of showings and the thresholds
 * that pace it.
 */
#pragma once

#include <cstdint>
#include <string>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

// The First and Loop thresholds each come as a pair, one counted in boots and one in games, so the
// first showing and the later ones can be spaced differently.
#define BALANCY_MODELS_SETTINGS_CORE_SURVEY_GENERAL_FIELDS(X) \
    X(Value, bool, Enabled)                                   \
    X(Value, std::string, SurveyUrl)                          \
    X(Value, int32_t, TimesToShowSurvey)                      \
    X(Value, int32_t, FirstShowAfterXBoots)                   \
    X(Value, int32_t, FirstShowAfterXGames)                   \
    X(Value, int32_t, LoopShowAfterXBoots)                    \
    X(Value, int32_t, LoopShowAfterXGames)

// The in-game survey.
class SurveyGeneral : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.SurveyGeneral", BALANCY_MODELS_SETTINGS_CORE_SURVEY_GENERAL_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
