#pragma once

#include <memory>
#include <string>

#include "core/settings/services/PushNotificationsMessage.h"
#include "settings/models/settings/services/PushNotificationsMessage.h"

namespace VLGameSettings {

// One local notification.
// Built over a sub-model that may be absent: then present with default values, nested sections built
// the same way and lists empty.
class PushNotificationsMessageAdapter : public StoredPushNotificationsMessage {
public:
    using SectionType = PushNotificationsMessage;
    using Model = Balancy::Models::Settings::Core::PushNotificationsMessage;

    explicit PushNotificationsMessageAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
