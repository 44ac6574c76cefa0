#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Properties in slot order (getter, then setter).
#define VLGAMESETTINGS_AUDIO_PROPERTIES(X) \
    X(bool, EnableMusic)                   \
    X(bool, EnableSFX)

// Whether music and sound effects may play. Read-only once built.
class Audio {
public:
    virtual ~Audio();

    VLGAMESETTINGS_AUDIO_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// Audio over plain stored values, each at its type's default until set.
class StoredAudio : public Audio {
public:
    VLGAMESETTINGS_AUDIO_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_AUDIO_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
