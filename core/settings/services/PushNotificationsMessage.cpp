/*
 * Defines one stored message from the header's list; the delay is 64-bit, so it can exceed the
 * 32-bit millisecond range.
 */
#include "core/settings/services/PushNotificationsMessage.h"

#include <utility>

namespace VLGameSettings {

PushNotificationsMessage::~PushNotificationsMessage() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredPushNotificationsMessage, Type, Name)
VLGAMESETTINGS_PUSH_NOTIFICATIONS_MESSAGE_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
