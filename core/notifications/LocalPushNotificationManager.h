#pragma once

#include <memory>

namespace ZUDiru {
class EventsQueue;
}

namespace ZUDiru::Utils {

class LocalPushNotification;

// Owns the notification object, always the mobile variant. Made with the core
// services; its object is set up in the second half of the start-up.
class LocalPushNotificationManager {
public:
    explicit LocalPushNotificationManager(EventsQueue* eventsQueue);
    ~LocalPushNotificationManager();
    LocalPushNotificationManager(const LocalPushNotificationManager&) = delete;
    LocalPushNotificationManager& operator=(const LocalPushNotificationManager&) = delete;

    // Never null.
    LocalPushNotification* Settings() const { return m_pushSettings.get(); }

private:
    EventsQueue* m_eventsQueue = nullptr;
    std::unique_ptr<LocalPushNotification> m_pushSettings;
};

}  // namespace ZUDiru::Utils
