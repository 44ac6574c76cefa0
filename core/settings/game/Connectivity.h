#pragma once

#include "core/settings/game/ForceConnectionPopup.h"
#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_CONNECTIVITY_PROPERTIES(X)                          \
    X(Section<VLGameSettings::ForceConnectionPopup>, ForceConnectionPopup)

// The connection gate. Read-only once built.
class Connectivity {
public:
    virtual ~Connectivity();

    VLGAMESETTINGS_CONNECTIVITY_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// Connectivity over plain stored values, each at its type's default until set.
class StoredConnectivity : public Connectivity {
public:
    VLGAMESETTINGS_CONNECTIVITY_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_CONNECTIVITY_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
