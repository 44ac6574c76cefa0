/*
 * Describes one notification by its title, text, id and a time in milliseconds.
 */
#pragma once

#include <cstdint>
#include <string>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

// TimeMS has 64 bits because a signed 32-bit count of milliseconds runs out after about 24.8 days.
#define BALANCY_MODELS_SETTINGS_CORE_PUSH_NOTIFICATIONS_MESSAGE_FIELDS(X) \
    X(Value, int64_t, TimeMS)                                             \
    X(Value, std::string, Title)                                          \
    X(Value, std::string, Message)                                        \
    X(Value, std::string, MessageId)

// One local notification.
class PushNotificationsMessage : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.PushNotificationsMessage", BALANCY_MODELS_SETTINGS_CORE_PUSH_NOTIFICATIONS_MESSAGE_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
