#pragma once

#include <memory>
#include <string>

#include "core/settings/services/PushNotifications.h"
#include "settings/models/settings/services/PushNotifications.h"

namespace VLGameSettings {

// Local notifications: the messages, and the gates of the General part.
// Built from the model's singleton; when the model is absent every value stays at its default (unless
// said otherwise) and the nested sections stay null.
class PushNotificationsAdapter : public StoredPushNotifications {
public:
    using SectionType = PushNotifications;
    using Model = Balancy::Models::Settings::Core::PushNotifications;

    explicit PushNotificationsAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
