/*
 * Schedules the game's local notifications when it is paused and clears them when it comes back.
 * Initialise queues the permission question as a start-up step, registers the channel, listens for
 * received notifications and handles the one that may have opened the game. After that
 * DoOnApplicationPause drives the work: a pause schedules the messages from the settings, a resume
 * looks at the last intent and cancels the rest. The permission coroutine can outlive the object,
 * so it reaches it only through m_alive.
 */
#include "core/notifications/AndroidPushNotification.h"

#include <limits>
#include <optional>
#include <utility>

#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/save/buckets/sdk/BucketCore.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/services/PushNotifications.h"
#include "core/settings/services/PushNotificationsMessage.h"
#include "core/startup/EventsQueue.h"
#include "core/utils/CoroutineHelper.h"
#include "engine/runtime/Application.h"
#include "engine/tasks/Task.h"
#include "engine/time/Time.h"
#include "platform/notifications/MobileNotifications.h"

namespace ZUDiru::Utils {

using Debugging::Debugger;
using platform::notifications::MobileNotifications;
using platform::notifications::NotificationIntent;
using platform::notifications::PermissionStatus;
using SaveData::BucketCore;

namespace {

void Log(const std::string& text) { Debugger::Log(text, SharedSystems::NOTIFICATIONS); }

// The delay is compared with the room left before adding, because signed overflow is undefined.
// With now at 1000, a delay of 500 gives 1500, while a delay larger than the maximum minus 1000
// gives the maximum.
int64_t FireTime(int64_t delayMs) {
    const int64_t now = engine::Time::EpochMilliseconds();
    if (delayMs > std::numeric_limits<int64_t>::max() - now) return std::numeric_limits<int64_t>::max();
    return now + delayMs;
}

}  // namespace

// Registering the channel and sending both use this id; if they differed, notifications would go
// to a channel that was not registered here.
std::string AndroidPushNotification::ChannelId() { return engine::Application::productName() + "_Default"; }

std::string AndroidPushNotification::ChannelName() {
    return engine::Application::productName() + "_Notification_Channel";
}

std::string AndroidPushNotification::ChannelDescription() {
    return engine::Application::productName() + " Android Push Notification";
}

// m_alive shares a cell that holds this pointer, not ownership of the object: locking it tells
// whether the object still exists but does not keep it alive.
AndroidPushNotification::AndroidPushNotification(EventsQueue* eventsQueue)
    : LocalPushNotification(eventsQueue), m_alive(std::make_shared<AndroidPushNotification*>(this)) {}

// The cell is nulled first, so a holder that has already locked it also sees that the object is
// gone.
AndroidPushNotification::~AndroidPushNotification() {
    *m_alive = nullptr;
    if (m_receivedToken) MobileNotifications::UnsubscribeNotificationReceived(m_receivedToken);
}

void AndroidPushNotification::Initialise() {
    // A second call would queue the permission step again and overwrite the token of the first
    // subscription.
    if (m_initialised) return;
    m_initialised = true;
    LocalPushNotification::Initialise();
    Umbrella::CoreAccess* core = Umbrella::Core();
    // The count goes on from the saved value, so it spans runs; without a core it starts at 0.
    m_notificationCount = core ? core->GetInt(BucketCore::PUSH_NOTIFICATION_COUNT, 0) : 0;

    if (m_eventsQueue) {
        // The queued callback takes the weak pointer and not this, since the step may run after
        // the object is gone.
        std::weak_ptr<AndroidPushNotification*> weak = m_alive;
        m_eventsQueue->Subscribe(EventsQueue::Event{PERMISSION_STEP, this,
                                                    [weak] {
                                                        if (CoroutineHelper* host = CoroutineHelper::Instance())
                                                            host->Run(RequestUserPermission(weak));
                                                    }},
                                 NOTIFICATIONS_PRIORITY);
    }

    // The channel has to exist before anything is sent: newer Android systems do not show a
    // notification whose channel is unknown.
    platform::notifications::NotificationChannel channel;
    channel.id = ChannelId();
    channel.name = ChannelName();
    channel.description = ChannelDescription();
    channel.importance = 3;
    MobileNotifications::RegisterNotificationChannel(channel);
    Log("RegisterForAndroidNotifications()");

    // This handler captures this directly, which is why the destructor must unsubscribe it by its
    // token.
    m_receivedToken = MobileNotifications::SubscribeNotificationReceived(
        [this](const NotificationIntent* intent) { OnNotificationReceived(intent); });
    // The argument is ignored, as the override fetches the last intent itself. This call covers a
    // game started from a notification; the one in DoOnApplicationPause covers a game brought back
    // by one.
    OnUserRespondedToNotification("");
    // Drops what an earlier run scheduled, since the player is now in the game.
    CancelAllLocalNotifications();
}

// The weak pointer is taken by value, so the copy lives in the coroutine's frame and stays valid
// across the waits.
engine::Task AndroidPushNotification::RequestUserPermission(std::weak_ptr<AndroidPushNotification*> alive) {
    Umbrella::CoreAccess* core = Umbrella::Core();
    // Despite its name, the saved flag tells that the question was answered, not that
    // notifications are allowed. The step is still ended, so that it does not stay in the queue.
    if (core && core->GetBool(BucketCore::PUSH_NOTIFICATION_ENABLED, false)) {
        if (auto self = alive.lock(); self && *self) (*self)->EndPermissionStep();
        co_return;
    }
    std::shared_ptr<platform::notifications::PermissionRequest> request = MobileNotifications::RequestPermission();
    PermissionStatus status = request->Status();
    // The status is polled once a frame until the player answers; the shared pointer keeps the
    // request alive meanwhile.
    while (status == PermissionStatus::RequestPending) {
        co_await engine::WaitForNextFrame();
        status = request->Status();
    }
    // Any final status other than Allowed is reported as a rejection.
    const bool allowed = status == PermissionStatus::Allowed;
    Log(std::string("RequestNotificationPermission - Answered: ") + (allowed ? "True" : "False") + " ");
    // The object may have been destroyed during the wait, so it is looked up again only now. If it
    // is gone, the saved flag stays unset and a later run asks again.
    auto self = alive.lock();
    if (!self || !*self) co_return;
    using VLAnalytics::Analytics::PlayerNotificationSchema;
    PlayerNotificationSchema schema(allowed ? PlayerNotificationSchema::PushNotificationAcceptance::ACCEPTED
                                            : PlayerNotificationSchema::PushNotificationAcceptance::REJECTED);
    (*self)->SendPlayerNotificationAnalyticEvent(schema);
    (*self)->EndPermissionStep();
    // Asked once per install, whatever the answer.
    if (Umbrella::CoreAccess* current = Umbrella::Core())
        current->SetBool(BucketCore::PUSH_NOTIFICATION_ENABLED, true);
}

void AndroidPushNotification::EndPermissionStep() {
    // The callback is left empty, so the step's name and its owner are what identify the entry to
    // remove.
    if (m_eventsQueue) m_eventsQueue->Unsubscribe(EventsQueue::Event{PERMISSION_STEP, this, {}});
}

void AndroidPushNotification::DoOnApplicationPause(bool pause) {
    if (!m_initialised) return;
    if (pause) {
        // Each pause sends the full set of messages again; the cancelling on resume keeps them
        // from piling up.
        ScheduleFromSettings();
        return;
    }
    OnUserRespondedToNotification("");
    CancelAllLocalNotifications();
}

// Nothing is scheduled without settings, the section or its messages.
void AndroidPushNotification::ScheduleFromSettings() {
    Umbrella::GameSettingsAccess* access = Umbrella::GameSettings();
    std::shared_ptr<const VLGameSettings::GameSettings> tree = access ? access->GetGameSettings() : nullptr;
    VLGameSettings::Section<VLGameSettings::PushNotifications> section = tree ? tree->PushNotifications() : nullptr;
    VLGameSettings::List<VLGameSettings::Section<VLGameSettings::PushNotificationsMessage>> messages =
        section ? section->Messages() : nullptr;
    if (!messages) return;
    for (const auto& message : *messages) {
        // An empty entry is skipped without stopping the rest, and a missing title, text or id is
        // passed on as an empty string.
        if (!message) continue;
        // The time is a delay counted from the pause, not a time of day: 3600000 fires one hour
        // after the game was paused.
        SendLocalPushNotification(message->TimeMS(), LocalisedText(message->Title().value_or("")),
                                  LocalisedText(message->Message().value_or("")),
                                  BuildNotificationData(message->MessageId().value_or("")));
    }
}

int32_t AndroidPushNotification::SendLocalPushNotification(int64_t inMilliseconds, const std::string& title,
                                                           const std::string& messageBody,
                                                           const std::string& customData) {
    // A delay that CheckDelay refuses sends nothing and returns -1 in place of an id.
    if (!CheckDelay(inMilliseconds, title)) return -1;
    Log("SendLocalPushNotification() inMilliseconds: " + std::to_string(inMilliseconds) + ", title: " + title +
        ", messageBody: " + messageBody);
    platform::notifications::Notification notification;
    notification.title = title;
    notification.text = messageBody;
    notification.fireTimeMs = FireTime(inMilliseconds);
    // This data travels with the notification and comes back in its intent, where
    // OnUserRespondedToNotification passes it to the base class.
    notification.intentData = customData;
    notification.smallIcon = GAME_ICON_SMALL;
    notification.largeIcon = GAME_ICON_LARGE;
    // Whole seconds, rounded down: 1500 ms is logged as 1.
    Log("Set NOTIFICATION " + std::to_string(inMilliseconds / 1000));
    const int32_t id = MobileNotifications::SendNotification(notification, ChannelId());
    Log("Notification Send with ID: " + std::to_string(id));
    return id;
}

// Does nothing here; received notifications arrive at OnNotificationReceived through the
// subscription made in Initialise.
void AndroidPushNotification::CheckNotificationReceived() {}

void AndroidPushNotification::OnUserRespondedToNotification(const std::string&) {
    const std::optional<NotificationIntent> intent = MobileNotifications::GetLastNotificationIntent();
    if (!intent) {
        Log("OnUserRespondedToNotification() - Last notification data is null");
        return;
    }
    // The platform may still return an intent handled at start-up or on an earlier resume.
    // Comparing its delivery value makes one response count once.
    if (intent->delivery == m_handledIntent) return;
    // Remembered before the base class runs, so a call made from inside its handling returns at
    // the test above.
    m_handledIntent = intent->delivery;
    LocalPushNotification::OnUserRespondedToNotification(intent->notification.intentData);
}

void AndroidPushNotification::CancelAllLocalNotifications() {
    LocalPushNotification::CancelAllLocalNotifications();
    MobileNotifications::CancelAllNotifications();
}

void AndroidPushNotification::OnNotificationReceived(const NotificationIntent* intent) {
    if (!intent) return;
    ++m_notificationCount;
    // Saved at each notification and not at shutdown, so a run that is killed keeps its count.
    if (Umbrella::CoreAccess* core = Umbrella::Core())
        core->SetInt(BucketCore::PUSH_NOTIFICATION_COUNT, m_notificationCount);
    Log("CheckNotificationReceived() - Notification Channel: " + intent->channelId +
        " Notification ID: " + std::to_string(intent->id) + " Notification Title: " + intent->notification.title +
        " Notification Text: " + intent->notification.text +
        " Notification fire time: " + std::to_string(intent->notification.fireTimeMs) +
        " ms  Total Notification count: " + std::to_string(m_notificationCount));
}

}  // namespace ZUDiru::Utils
