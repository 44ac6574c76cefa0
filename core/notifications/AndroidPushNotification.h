#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/notifications/LocalPushNotification.h"

namespace platform::notifications {
struct NotificationIntent;
}

namespace engine {
class Task;
}

namespace ZUDiru::Utils {

// Local notifications over the mobile notifications service: one channel,
// notifications from the remote messages scheduled at each pause and
// cancelled at each resume, the permission asked once per install as a
// start-up queue step, and openings from a notification reported to
// analytics once each. Main thread.
class AndroidPushNotification : public LocalPushNotification {
public:
    static constexpr const char* GAME_ICON_SMALL = "game_icon_small";
    static constexpr const char* GAME_ICON_LARGE = "game_icon_large";
    // Also the step's name on the start-up queue.
    static constexpr const char* PERMISSION_STEP = "RequestUserPermission";

    // "<product>_Default", "<product>_Notification_Channel", "<product> Android Push Notification".
    static std::string ChannelId();
    static std::string ChannelName();
    static std::string ChannelDescription();

    explicit AndroidPushNotification(EventsQueue* eventsQueue);
    ~AndroidPushNotification() override;

    void Initialise() override;
    // Nothing before Initialise: there is no channel to schedule on yet.
    void DoOnApplicationPause(bool pause) override;
    int32_t SendLocalPushNotification(int64_t inMilliseconds, const std::string& title, const std::string& messageBody,
                                      const std::string& customData) override;
    void CheckNotificationReceived() override;
    // Reads the intent that opened the application; the argument is not used.
    void OnUserRespondedToNotification(const std::string& customData) override;
    void CancelAllLocalNotifications() override;

    bool IsInitialised() const { return m_initialised; }
    int32_t NotificationCount() const { return m_notificationCount; }

private:
    void ScheduleFromSettings();
    void OnNotificationReceived(const platform::notifications::NotificationIntent* intent);
    void EndPermissionStep();
    static engine::Task RequestUserPermission(std::weak_ptr<AndroidPushNotification*> alive);

    bool m_initialised = false;
    uint64_t m_receivedToken = 0;
    // The intent the last opening was reported for: a later resume reads the
    // same intent again and must not report it twice.
    uint64_t m_handledIntent = 0;
    std::shared_ptr<AndroidPushNotification*> m_alive;
};

}  // namespace ZUDiru::Utils
