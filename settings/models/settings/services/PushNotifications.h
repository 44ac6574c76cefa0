/*
 * Joins one set of conditions for asking permission with a list of the notifications themselves.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/services/PushNotificationsGeneral.h"
#include "settings/models/settings/services/PushNotificationsMessage.h"

namespace Balancy::Models::Settings::Core {

// Refs is the list form of Ref, so General is one object while Messages can hold several.
#define BALANCY_MODELS_SETTINGS_CORE_PUSH_NOTIFICATIONS_FIELDS(X)                \
    X(Ref, Balancy::Models::Settings::Core::PushNotificationsGeneral, General)   \
    X(Refs, Balancy::Models::Settings::Core::PushNotificationsMessage, Messages)

// The local notifications section.
class PushNotifications : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.PushNotifications", BALANCY_MODELS_SETTINGS_CORE_PUSH_NOTIFICATIONS_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
