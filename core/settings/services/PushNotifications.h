#pragma once

#include "core/settings/GameSettingsProperties.h"
#include "core/settings/services/PushNotificationsMessage.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_PUSH_NOTIFICATIONS_PROPERTIES(X)  \
    X(List<Section<PushNotificationsMessage>>, Messages) \
    X(bool, RegisterForNotifications)                    \
    X(int32_t, BootsRequired)                            \
    X(int32_t, SessionsRequired)                         \
    X(int32_t, PlaysRequired)

// Local notifications and when to ask for them. Read-only once built.
class PushNotifications {
public:
    virtual ~PushNotifications();

    VLGAMESETTINGS_PUSH_NOTIFICATIONS_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// PushNotifications over plain stored values, each at its type's default until set.
class StoredPushNotifications : public PushNotifications {
public:
    VLGAMESETTINGS_PUSH_NOTIFICATIONS_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_PUSH_NOTIFICATIONS_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
