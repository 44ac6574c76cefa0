#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
// TimeMS: delay of the notification in ms.
#define VLGAMESETTINGS_PUSH_NOTIFICATIONS_MESSAGE_PROPERTIES(X) \
    X(int64_t, TimeMS)                                          \
    X(Text, Title)                                              \
    X(Text, Message)                                            \
    X(Text, MessageId)

// One local notification. Read-only once built.
class PushNotificationsMessage {
public:
    virtual ~PushNotificationsMessage();

    VLGAMESETTINGS_PUSH_NOTIFICATIONS_MESSAGE_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// PushNotificationsMessage over plain stored values, each at its type's default until set.
class StoredPushNotificationsMessage : public PushNotificationsMessage {
public:
    VLGAMESETTINGS_PUSH_NOTIFICATIONS_MESSAGE_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_PUSH_NOTIFICATIONS_MESSAGE_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
