/*
 * Implements the stored survey settings; first-show and repeat counts are independent fields, and
 * no setter derives one from another.
 */
#include "core/settings/game/Survey.h"

#include <utility>

namespace VLGameSettings {

Survey::~Survey() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredSurvey, Type, Name)
VLGAMESETTINGS_SURVEY_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
