/*
 * Groups the audio settings under one model whose single field, General, leads to the music and
 * sound-effect switches declared in AudioGeneral.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/game/AudioGeneral.h"

namespace Balancy::Models::Settings::Core {

// The list applies X once per row; BALANCY_MODEL is given only its name, which the preprocessor
// leaves unexpanded until arguments follow it.
#define BALANCY_MODELS_SETTINGS_CORE_AUDIO_FIELDS(X)                \
    X(Held, Balancy::Models::Settings::Core::AudioGeneral, General)

// The audio section.
class Audio : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.Audio", BALANCY_MODELS_SETTINGS_CORE_AUDIO_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
