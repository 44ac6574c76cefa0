#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_APPS_FLYER_CUSTOM_EVENTS_PROPERTIES(X) \
    X(Text, EventName)                                        \
    X(bool, Enabled)                                          \
    X(List<int32_t>, EventValues)

// One attribution event that may be sent. Read-only once built.
class AppsFlyerCustomEvents {
public:
    virtual ~AppsFlyerCustomEvents();

    VLGAMESETTINGS_APPS_FLYER_CUSTOM_EVENTS_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// AppsFlyerCustomEvents over plain stored values, each at its type's default until set.
class StoredAppsFlyerCustomEvents : public AppsFlyerCustomEvents {
public:
    VLGAMESETTINGS_APPS_FLYER_CUSTOM_EVENTS_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_APPS_FLYER_CUSTOM_EVENTS_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
