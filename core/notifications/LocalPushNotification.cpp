/*
 * Holds the platform-neutral half of local notifications: it refuses delays that are not positive,
 * turns keys into text, and carries a message id out in a notification's JSON data and back again.
 * BuildNotificationData writes that data; OnUserRespondedToNotification reads it with
 * GetIDFromNotificationData and passes the id to analytics. Scheduling, pause handling and the
 * received check have no effect here and are left to overrides.
 */
#include "core/notifications/LocalPushNotification.h"

#include <utility>

#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/analytics/schemas/ClosedSchema.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/Umbrella.h"
#include "core/json/JsonSerializer.h"

namespace ZUDiru::Utils {

using Debugging::Debugger;

namespace {

LocalPushNotification::TextLookup& Lookup() {
    // Built on first use, so SetTextLookup can be called at any point of the start-up, even from
    // another file's static initialiser.
    static LocalPushNotification::TextLookup lookup;
    return lookup;
}

void Log(const std::string& text) { Debugger::Log(text, SharedSystems::NOTIFICATIONS); }
void LogError(const std::string& text) { Debugger::Log(text, Debugger::ERROR, nullptr, SharedSystems::NOTIFICATIONS); }

}  // namespace

void LocalPushNotification::SetTextLookup(TextLookup lookup) { Lookup() = std::move(lookup); }

std::string LocalPushNotification::LocalisedText(const std::string& key) {
    if (!Lookup()) return key;
    // A lookup that throws costs the translation, not the notification: the caller gets the key as
    // text.
    try {
        return Lookup()(key);
    } catch (...) {
        return key;
    }
}

LocalPushNotification::LocalPushNotification(EventsQueue* eventsQueue) : m_eventsQueue(eventsQueue) {}

LocalPushNotification::~LocalPushNotification() = default;

void LocalPushNotification::Initialise() {
    // Only the id starts over; the count in m_notificationCount is left as it is.
    m_notificationId = 0;
    Log("Initialise()");
}

void LocalPushNotification::DoOnApplicationPause(bool) {}

int32_t LocalPushNotification::SendLocalPushNotification(int64_t inMilliseconds, const std::string& title,
                                                         const std::string& messageBody, const std::string&) {
    if (!CheckDelay(inMilliseconds, title)) return -1;
    Log("SendLocalPushNotification() inMilliseconds: " + std::to_string(inMilliseconds) + ", title: " + title +
        ", messageBody: " + messageBody);
    // Even a valid delay ends in -1, because the base schedules nothing and so has no id to give.
    return -1;
}

bool LocalPushNotification::CheckDelay(int64_t inMilliseconds, const std::string& title) const {
    if (inMilliseconds == 0) {
        LogError("Notification trying to be set with a time of 0 which is not allowed, notification not set: " +
                        title);
        return false;
    }
    // A time in the past would fire at once, while the player is still in the game.
    if (inMilliseconds < 0) {
        LogError("Notification trying to be set with a negative time of " + std::to_string(inMilliseconds) +
                        " which is not allowed, notification not set: " + title);
        return false;
    }
    return true;
}

void LocalPushNotification::CheckNotificationReceived() {}

void LocalPushNotification::OnUserRespondedToNotification(const std::string& customData) {
    Log("OnUserRespondedToNotification() called");
    const std::optional<std::string> id =
        customData.empty() ? std::optional<std::string>("") : GetIDFromNotificationData(customData);
    // A missing id and an empty one both end here, so an opening without a usable message id sends
    // no event.
    if (!id || id->empty()) return;
    Log("User opened app using notification, id: " + *id);
    VLAnalytics::Analytics::PlayerNotificationResponseSchema schema(*id);
    SendPlayerNotificationAnalyticEvent(schema);
}

void LocalPushNotification::CancelAllLocalNotifications() { Log("CancelAllLocalNotifications()"); }

void LocalPushNotification::SendPlayerNotificationAnalyticEvent(VLAnalytics::Analytics::ClosedSchema& schema) {
    Log("SendPlayerNotificationAnalyticEvent()");
    if (Umbrella::AnalyticsAccess* analytics = Umbrella::Analytics()) analytics->AddEvent(schema);
}

std::optional<std::string> LocalPushNotification::GetIDFromNotificationData(const std::string& data) {
    const JsonValue decoded = JsonSerializer::JsonDecode(data);
    // The table and the text found in it point into decoded, so the id is copied out before
    // decoded goes away.
    const JsonTable* table = decoded.AsTable();
    if (!table) return std::nullopt;
    auto found = table->find("id");
    if (found == table->end()) return std::nullopt;
    // {"id":"m1"} gives m1, {"id":7} gives 7 as text, and {"id":[1]} gives none.
    if (const std::string* text = found->second.AsString()) return *text;
    // A number or flag reads as its own text; a nested value is no id.
    if (found->second.IsNumber() || found->second.IsBool()) return JsonSerializer::JsonEncode(found->second);
    return std::nullopt;
}

std::string LocalPushNotification::BuildNotificationData(const std::string& messageId) {
    JsonTable data;
    data["id"] = JsonValue(messageId);
    // The {} fallback is still valid JSON, and reading it back gives no id.
    return JsonSerializer::JsonEncode(JsonValue(std::move(data))).value_or("{}");
}

}  // namespace ZUDiru::Utils
