/*
 * Holds two independent flags, so music can be switched off while sound effects stay on, or the
 * other way round.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

#define BALANCY_MODELS_SETTINGS_CORE_AUDIO_GENERAL_FIELDS(X) \
    X(Value, bool, MusicEnabled)                             \
    X(Value, bool, SFXEnabled)

// Whether music and sound effects may play.
class AudioGeneral : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AudioGeneral", BALANCY_MODELS_SETTINGS_CORE_AUDIO_GENERAL_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
