/*
 * Implements the stored audio switches; both start false, so a builder must turn music and effects
 * on explicitly.
 */
#include "core/settings/game/Audio.h"

#include <utility>

namespace VLGameSettings {

Audio::~Audio() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAudio, Type, Name)
VLGAMESETTINGS_AUDIO_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
