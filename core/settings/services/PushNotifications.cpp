/*
 * Defines the stored notification settings, the message sections and the counts required before
 * asking, from the header's property list.
 */
#include "core/settings/services/PushNotifications.h"

#include <utility>

namespace VLGameSettings {

PushNotifications::~PushNotifications() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredPushNotifications, Type, Name)
VLGAMESETTINGS_PUSH_NOTIFICATIONS_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
