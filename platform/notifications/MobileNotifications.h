#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::notifications {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    std::optional<std::string> group;
    int32_t importance = 3;  // default importance
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
};

struct Notification {
    std::string title;
    std::string text;
    int64_t fireTimeMs = 0;  // epoch ms
    std::string smallIcon;
    std::string largeIcon;
    std::string intentData;
};

struct ScheduledNotification {
    int32_t id = 0;
    std::string channelId;
    Notification notification;
};

// A notification that reached the application: received while it ran, or the
// one that opened it. Every delivery has its own number, so a reader can tell
// the intent it has handled from a new one.
struct NotificationIntent {
    int32_t id = 0;
    std::string channelId;
    Notification notification;
    uint64_t delivery = 0;
};

enum class PermissionStatus : int32_t {
    NotRequested = 0,
    Allowed = 1,
    Denied = 2,
    DeniedAndDontAskAgain = 3,
    RequestPending = 4,
    NotificationsBlockedForApp = 5,
};

// One question to the player; its status is read until it is no longer pending.
class PermissionRequest {
public:
    PermissionRequest(PermissionStatus answer, int32_t pendingReads) : m_answer(answer), m_pendingReads(pendingReads) {}
    PermissionStatus Status();

private:
    PermissionStatus m_answer;
    int32_t m_pendingReads;
};

// Desktop stand-in for the mobile notifications service. Nothing is shown:
// scheduled notifications go to a journal that is kept, when a storage folder
// is set, in JOURNAL_FILE there (one notification a line, tab-separated), so
// what a pause scheduled can be read after the run. The permission is
// granted. The notification that opened the program can be given by the
// program (an option); it stays the last intent for the whole run, as on a
// phone. Main thread.
class MobileNotifications {
public:
    static constexpr const char* JOURNAL_FILE = "scheduled_notifications.txt";

    MobileNotifications() = delete;

    // Loads the journal found there. Empty: the journal is kept in memory only.
    static void SetStorageFolder(const std::filesystem::path& folder);

    static void RegisterNotificationChannel(const NotificationChannel& channel);
    static std::vector<NotificationChannel> Channels();
    // The notification's id; -1 (with a warning) on a channel that was not registered.
    static int32_t SendNotification(const Notification& notification, std::string_view channelId);
    static void CancelAllNotifications();
    static std::vector<ScheduledNotification> Scheduled();

    // The handler gets null when the platform reports a notification without its data.
    using ReceivedHandler = std::function<void(const NotificationIntent* intent)>;
    static uint64_t SubscribeNotificationReceived(ReceivedHandler handler);
    static void UnsubscribeNotificationReceived(uint64_t token);
    // What the platform does when a notification arrives while the program runs.
    static void DeliverReceived(const NotificationIntent* intent);

    // None unless the program was opened from a notification.
    static std::optional<NotificationIntent> GetLastNotificationIntent();
    static void SetOpeningIntent(std::string intentData);

    static std::shared_ptr<PermissionRequest> RequestPermission();
    // Tests: what the next requests answer, after reporting pending this many reads.
    static void SetPermissionAnswer(PermissionStatus answer, int32_t pendingReads = 0);
    static int32_t PermissionRequestCount();

    // Forgets everything but the journal file.
    static void ResetForTests();
};

} // namespace platform::notifications
