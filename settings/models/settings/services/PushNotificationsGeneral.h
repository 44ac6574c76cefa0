/*
 * Combines a registration switch with three whole-number requirements, on boots, sessions and
 * plays, that set when the player is asked.
 */
#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

// Just the three counts are stored here, not a rule for how they combine.
#define BALANCY_MODELS_SETTINGS_CORE_PUSH_NOTIFICATIONS_GENERAL_FIELDS(X) \
    X(Value, bool, RegisterForNotifications)                              \
    X(Value, int32_t, BootsRequired)                                      \
    X(Value, int32_t, SessionsRequired)                                   \
    X(Value, int32_t, PlaysRequired)

// When to ask for notifications.
class PushNotificationsGeneral : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.PushNotificationsGeneral", BALANCY_MODELS_SETTINGS_CORE_PUSH_NOTIFICATIONS_GENERAL_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
