#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
// CountToSend: number of cached events that triggers an upload.
// DebugMode: debug analytics events are recorded only when set.
#define VLGAMESETTINGS_ANALYTICS_PROPERTIES(X) \
    X(int32_t, CountToSend)                    \
    X(Text, ApiEndPoint)                       \
    X(bool, DebugMode)

// The analytics upload. Read-only once built.
class Analytics {
public:
    virtual ~Analytics();

    VLGAMESETTINGS_ANALYTICS_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// Analytics over plain stored values, each at its type's default until set.
class StoredAnalytics : public Analytics {
public:
    VLGAMESETTINGS_ANALYTICS_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_ANALYTICS_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
