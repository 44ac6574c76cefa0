#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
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
