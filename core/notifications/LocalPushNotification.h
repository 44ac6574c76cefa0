#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace VLAnalytics::Analytics {
class ClosedSchema;
}

namespace ZUDiru {
class EventsQueue;
}

namespace ZUDiru::Utils {

// Local notifications, the platform-neutral part: the checks before a
// notification is scheduled, reading the message id back from a notification's
// data and reporting an opening from one. Platform variants do the rest.
// Main thread.
class LocalPushNotification {
public:
    // The start-up queue step that asks for the permission.
    static constexpr int32_t NOTIFICATIONS_PRIORITY = 4;

    // Localised text of a key; the localisation service sets it. Without one
    // the key itself is used.
    using TextLookup = std::function<std::string(const std::string& key)>;
    static void SetTextLookup(TextLookup lookup);
    static std::string LocalisedText(const std::string& key);

    explicit LocalPushNotification(EventsQueue* eventsQueue);
    virtual ~LocalPushNotification();
    LocalPushNotification(const LocalPushNotification&) = delete;
    LocalPushNotification& operator=(const LocalPushNotification&) = delete;

    virtual void Initialise();
    virtual void DoOnApplicationPause(bool pause);
    // The platform's id of the scheduled notification; -1 when it is refused.
    // A delay that is not positive is refused.
    virtual int32_t SendLocalPushNotification(int64_t inMilliseconds, const std::string& title,
                                              const std::string& messageBody, const std::string& customData);
    virtual void CheckNotificationReceived();
    virtual void OnUserRespondedToNotification(const std::string& customData);
    virtual void CancelAllLocalNotifications();

    void SendPlayerNotificationAnalyticEvent(VLAnalytics::Analytics::ClosedSchema& schema);
    // The "id" member of a notification's JSON data; none when the data is not
    // a JSON object with that member.
    static std::optional<std::string> GetIDFromNotificationData(const std::string& data);
    // {"id":"<messageId>"}, written by the JSON codec.
    static std::string BuildNotificationData(const std::string& messageId);

protected:
    // Base checks: false (with the error line) for a delay that is not positive.
    bool CheckDelay(int64_t inMilliseconds, const std::string& title) const;

    EventsQueue* m_eventsQueue = nullptr;
    int32_t m_notificationId = 0;
    int32_t m_notificationCount = 0;
};

}  // namespace ZUDiru::Utils
