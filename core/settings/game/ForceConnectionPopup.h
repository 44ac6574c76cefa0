#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_FORCE_CONNECTION_POPUP_PROPERTIES(X) \
    X(int32_t, ShowAfterXBoots)                             \
    X(int32_t, ShowAfterXSessions)                          \
    X(int32_t, ShowAfterXGames)                             \
    X(bool, Enabled)

// When play requires a network connection. Read-only once built.
class ForceConnectionPopup {
public:
    virtual ~ForceConnectionPopup();

    VLGAMESETTINGS_FORCE_CONNECTION_POPUP_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// ForceConnectionPopup over plain stored values, each at its type's default until set.
class StoredForceConnectionPopup : public ForceConnectionPopup {
public:
    VLGAMESETTINGS_FORCE_CONNECTION_POPUP_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_FORCE_CONNECTION_POPUP_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
