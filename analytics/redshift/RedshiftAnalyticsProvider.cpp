/*
 * Holds logged events in memory or in the offline store, then posts them together with the stored
 * pages not already out as one request. An event passes through CacheEvent and, once enough wait
 * in memory, reaches SendEventsToHTTP, which stores the waiting events, picks and encodes the
 * pages, and hands the body to AddEventToServer. The provider and the request callbacks share one
 * Delivery, which ties each request to its pages by a serial. A failure removes no pages: a batch
 * whose request the queue has dropped is forgotten, and its pages become free for the next send.
 */
#include "analytics/redshift/RedshiftAnalyticsProvider.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>
#include <utility>

#include "core/analytics/schemas/BaseSchema.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/json/JsonSerializer.h"
#include "core/requests/CoreRequest.h"
#include "core/requests/CoreRequestHeader.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/settings/services/Analytics.h"
#include "core/time/NTPServerTimeManager.h"
#include "core/time/TimeUtils.h"
#include "platform/http/UrlRedaction.h"
#include "platform/system/Reachability.h"

namespace VLAnalytics::Analytics {

using ZUDiru::CoreRequests::CoreRequest;
using ZUDiru::CoreRequests::CoreRequestHeader;
using ZUDiru::CoreRequests::RequestHeader;
using ZUDiru::CoreRequests::RequestMethod;
using ZUDiru::Debugging::Debugger;
using ZUDiru::Utils::JsonSerializer;
using ZUDiru::Utils::JsonValue;

namespace {

constexpr int32_t kChannel = SharedSystems::ANALYTICS_V2;
constexpr const char* kCreated = "event_info_created";
constexpr const char* kCreatedNtp = "event_info_created_ntp";
constexpr const char* kPlayerId = "game_player_id";

// Function-local statics are built on first use, so the endpoint can be set even while other
// statics are still being initialised.
std::mutex& EndPointMutex() {
    static std::mutex mutex;
    return mutex;
}
// Use the returned reference only while holding EndPointMutex.
std::string& ConfiguredEndPointValue() {
    static std::string url;
    return url;
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is
// never scanned.
bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

void Log(const std::string& text) { Debugger::Log(text, kChannel); }

// Empty when the settings access or the settings themselves are absent. TryFlushCacheOnNewEvents
// then flushes without a threshold, and the remote endpoint lookup finds nothing.
VLGameSettings::Section<VLGameSettings::Analytics> AnalyticsSettings() {
    ZUDiru::Umbrella::GameSettingsAccess* access = ZUDiru::Umbrella::GameSettings();
    const std::shared_ptr<const VLGameSettings::GameSettings> settings = access ? access->GetGameSettings() : nullptr;
    return settings ? settings->Analytics() : nullptr;
}

}  // namespace

// What the request callbacks reach: the store and the batches out with the queue.
struct RedshiftAnalyticsProvider::Delivery {
    // One request and the pages it carries. Callbacks find it by serial because erasing from the
    // vector moves the other batches.
    struct Batch {
        uint64_t serial = 0;
        std::vector<PageId> pages;
        // Held by the queue while it still means to send it.
        std::weak_ptr<CoreRequest> request;
    };

    AnalyticProviderLocalStorage storage;
    std::vector<Batch> batches;
    uint64_t lastSerial = 0;

    // Keeps a page from travelling in two requests at once.
    bool IsOut(PageId page) const {
        for (const Batch& batch : batches)
            if (std::find(batch.pages.begin(), batch.pages.end(), page) != batch.pages.end()) return true;
        return false;
    }

    // Ends a batch for good. A serial whose batch has already been accepted or released is
    // ignored, and no page is removed for it.
    void Accepted(uint64_t serial) {
        auto found = std::find_if(batches.begin(), batches.end(),
                                  [serial](const Batch& batch) { return batch.serial == serial; });
        if (found == batches.end()) return;
        // The order matters: the count and the page list are read through the iterator, which
        // erase invalidates.
        const size_t count = found->pages.size();
        storage.RemovePages(found->pages);
        batches.erase(found);
        Log("Firehose EventSuccessCallback() " + std::to_string(count) + " events delivered, " +
            std::to_string(storage.PageCount()) + " pages left");
        // A restart before the next save would send them again.
        if (ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core()) core->SaveBucketData();
    }

    // Leaves the batch in place, since the queue may still hold the request. Its pages become free
    // only when ReleaseAbandoned finds the request gone.
    void Failed(uint64_t serial, const std::string& error) {
        auto found = std::find_if(batches.begin(), batches.end(),
                                  [serial](const Batch& batch) { return batch.serial == serial; });
        const size_t count = found == batches.end() ? 0 : found->pages.size();
        // The error text can carry what the server answered; only its size goes to the log.
        Debugger::Error("EventErrorCallback: a batch of " + std::to_string(count) +
                        " events was not delivered (error text of " + std::to_string(error.size()) +
                        " characters); its events stay in the offline store");
    }

    // Pages of batches the queue has let go of without an acceptance go with the next batch.
    void ReleaseAbandoned() {
        const size_t before = batches.size();
        size_t released = 0;
        // The expired weak pointer is the only sign of release. With batches of 3 and 5 events
        // where only the second request is gone, released becomes 5 and the first batch stays out.
        std::erase_if(batches, [&released](const Batch& batch) {
            if (!batch.request.expired()) return false;
            released += batch.pages.size();
            return true;
        });
        if (batches.size() != before)
            Log("Firehose " + std::to_string(released) + " undelivered events go with the next batch");
    }
};

RedshiftAnalyticsProvider::RedshiftAnalyticsProvider() : m_delivery(std::make_shared<Delivery>()) {}

// Drops the provider's ownership of Delivery. A reply arriving later finds its weak pointer empty
// and changes nothing.
RedshiftAnalyticsProvider::~RedshiftAnalyticsProvider() = default;

void RedshiftAnalyticsProvider::Start() { m_delivery->storage.Initialise(); }

// Only frees the pages of dropped requests; sending them waits for the next SendEventsToHTTP.
void RedshiftAnalyticsProvider::Update() {
    if (!m_delivery->batches.empty()) m_delivery->ReleaseAbandoned();
}

AnalyticProviderLocalStorage& RedshiftAnalyticsProvider::LocalStorage() { return m_delivery->storage; }

size_t RedshiftAnalyticsProvider::PendingBatchCount() const { return m_delivery->batches.size(); }

// Caching comes first so that the new event counts towards the threshold and can leave with this
// flush.
void RedshiftAnalyticsProvider::LogEventInternal(BaseSchema& schema) {
    CacheEvent(schema);
    TryFlushCacheOnNewEvents();
}

// Ignores both the CountToSend threshold and the suspend flag. With nothing in memory no request
// is made, but save data is still written.
void RedshiftAnalyticsProvider::FlushSession() {
    FlushCache();
    // The quit path may already have written save data; what was just stored must not wait for the next run's save.
    if (ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core()) core->SaveBucketData();
}

// While set, new events are still cached but do not trigger a flush. Clearing it sends nothing by
// itself; the next logged event does the check.
void RedshiftAnalyticsProvider::AppSuspendHasBegun(bool suspend) { m_suspendHasBegun = suspend; }

void RedshiftAnalyticsProvider::CacheEvent(BaseSchema& schema) {
    Table table = schema.GetDataHastable();
    Log("Firehose CacheEvent() " + schema.EventName() + ", " + std::to_string(table.size()) + " parameters");
    // Only an absent key counts as waiting; a null value passes here and is filled in by
    // PrepareForSend. Once the time retries are used up, events stop waiting and take the memory
    // path.
    const bool waitsForNetworkTime =
        !table.contains(kCreatedNtp) && !ZUDiru::Utils::NTPServerTimeManager::HasExceededMaxRetries();
    if (waitsForNetworkTime || !platform::Reachability::IsInternetReachable()) {
        // A stored event does not count towards CountToSend. It goes out with a later flush that
        // has something in memory.
        m_delivery->storage.SaveEvent(table);
        return;
    }
    m_eventCache.push_back(std::move(table));
}

void RedshiftAnalyticsProvider::TryFlushCacheOnNewEvents() {
    Log("Firehose TryFlushCache()");
    if (m_suspendHasBegun) return;
    const VLGameSettings::Section<VLGameSettings::Analytics> settings = AnalyticsSettings();
    // With a CountToSend of 10, nine cached events return here and the tenth flushes. Without
    // settings, any cached event is flushed at once.
    if (settings && static_cast<int64_t>(m_eventCache.size()) < settings->CountToSend()) return;
    FlushCache();
}

void RedshiftAnalyticsProvider::FlushCache() {
    Log("Firehose FlushCache() m_eventCache.Count: " + std::to_string(m_eventCache.size()));
    if (m_eventCache.empty()) return;
    SendEventsToHTTP();
}

void RedshiftAnalyticsProvider::SendEventsToHTTP() {
    Log("Firehose SendEventsToHTTP() m_eventCache.Count: " + std::to_string(m_eventCache.size()));
    Delivery& delivery = *m_delivery;
    // Must precede the page selection, or IsOut would still hold back the pages of dropped
    // requests.
    delivery.ReleaseAbandoned();

    // Stored first: from here until the server accepts them the store answers for them.
    const std::vector<PageId> fresh = delivery.storage.SaveEvent(m_eventCache);
    // The store has them now; leaving them here would store them a second time at the next flush.
    m_eventCache.clear();

    const std::string url = GetAPIEndPoint();
    if (url.empty()) {
        Debugger::Error("Firehose SendEventsToHTTP() no api Endpoint; " +
                        std::to_string(delivery.storage.PageCount()) + " events wait in the offline store");
        return;
    }

    // The events just logged first, then the stored ones in page order; none that is already out.
    std::vector<AnalyticProviderLocalStorage::Page> pages = delivery.storage.GetAllEvents();
    const std::unordered_set<PageId> freshSet(fresh.begin(), fresh.end());
    // Stable, so both groups keep page order: pages 1, 2, 3, 4 with 3 and 4 fresh become 3, 4, 1,
    // 2. If page 2 is already out, the next step leaves 3, 4, 1.
    std::stable_partition(pages.begin(), pages.end(),
                          [&freshSet](const auto& page) { return freshSet.count(page.id) > 0; });
    std::erase_if(pages, [&delivery](const auto& page) { return delivery.IsOut(page.id); });
    Log("Firehose SendEventsToHTTP() total events with saved events: " + std::to_string(pages.size()));
    if (pages.empty()) return;

    std::string body;
    std::vector<PageId> sent;
    sent.reserve(pages.size());
    for (AnalyticProviderLocalStorage::Page& page : pages) {
        // Changes the copy GetAllEvents returned, not the stored page, so time and player id are
        // worked out anew at each attempt.
        PrepareForSend(page.table);
        std::optional<std::string> json = JsonSerializer::JsonEncode(JsonValue(std::move(page.table)));
        if (!json) {
            // It never will encode; keeping it would only fill the store.
            Debugger::Error("Firehose SendEventsToHTTP() an event could not be encoded and is dropped");
            delivery.storage.RemovePages({page.id});
            continue;
        }
        body += *json;
        sent.push_back(page.id);
    }
    // Every page failed to encode; without this an empty body would be posted.
    if (sent.empty()) return;
    AddEventToServer(url, std::move(body), std::move(sent));
}

// Fills in what was unknown when the event was logged: its network time and its player id. Values
// already present are kept.
void RedshiftAnalyticsProvider::PrepareForSend(Table& table) {
    auto ntp = table.find(kCreatedNtp);
    if (ntp == table.end() || ntp->second.IsNull()) {
        auto created = table.find(kCreated);
        // The event's age by the device clock, whose constant offset cancels out in the
        // subtraction. Created at 1,000 with the device now at 61,000 gives 60,000; with network
        // time at 71,000 the event is stamped 11,000. Without a creation time the age is 0 and the
        // event gets the current network time.
        const int64_t elapsed =
            created != table.end() ? ZUDiru::Utils::TimeUtils::GetEpochTimeMills() - created->second.ToInt64() : 0;
        const std::optional<int64_t> now = ZUDiru::Utils::TimeUtils::GetEpochTimeMillsNTP();
        // Null keeps the key in the body when network time is unavailable.
        table.insert_or_assign(kCreatedNtp, now ? JsonValue(*now - elapsed) : JsonValue(nullptr));
    }

    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    const std::string playerId = core ? core->GetPlayerID() : std::string();
    // A missing field is reported and added, an empty or non-text one is replaced, and a non-empty
    // text is left alone. Without core access the id written is empty.
    auto player = table.find(kPlayerId);
    if (player == table.end()) {
        Debugger::Error("FlushCache() event has no PlayerID field");
        table.insert_or_assign(kPlayerId, JsonValue(playerId));
    } else if (const std::string* text = player->second.AsString(); !text || text->empty()) {
        Log("FlushCache() updating event with PlayerID");
        player->second = JsonValue(playerId);
    }
}

void RedshiftAnalyticsProvider::AddEventToServer(const std::string& url, std::string body, std::vector<PageId> pages) {
    Delivery& delivery = *m_delivery;
    // Fixed before the callbacks capture it. The first serial is 1.
    const uint64_t serial = ++delivery.lastSerial;
    // Both sizes are read before the moves below empty their sources.
    const size_t count = pages.size();
    const size_t length = body.size();
    // A strong pointer in the callbacks would keep the store alive for as long as the queue holds
    // the request.
    std::weak_ptr<Delivery> weak = m_delivery;
    // Not cacheable: the offline store keeps these events until they are accepted,
    // and a cached copy would send them a second time after a restart.
    auto request = std::make_shared<CoreRequest>(
        RequestMethod::POST, "", url, std::move(body), std::nullopt,
        std::vector<CoreRequestHeader>{CoreRequestHeader(RequestHeader::CONTENT_TYPE, CONTENT_TYPE, "")},
        [weak, serial](const std::string&) {
            if (std::shared_ptr<Delivery> alive = weak.lock()) alive->Accepted(serial);
        },
        [weak, serial](const std::string& error) {
            if (std::shared_ptr<Delivery> alive = weak.lock()) alive->Failed(serial, error);
        },
        false);
    // Recorded before the hand-over, so a callback that fires during it already finds its batch.
    delivery.batches.push_back(Delivery::Batch{serial, std::move(pages), request});
    Log("Firehose AddEventToServer() " + std::to_string(count) + " events, " + std::to_string(length) + " bytes");

    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    if (!core) {
        Debugger::Error("Firehose AddEventToServer() no core access; the events stay in the offline store");
        return;  // the request goes, and its batch is released at the next check
    }
    // Moving leaves no strong reference on this side, so the batch's weak pointer expires when the
    // last holder beyond this call lets go.
    core->AddNewCoreServerRequest(std::move(request));
}

// Returns the address unchecked; GetAPIEndPoint tests its scheme.
std::optional<std::string> RedshiftAnalyticsProvider::GetFireHoseGameSettingsURL() const {
    const VLGameSettings::Section<VLGameSettings::Analytics> settings = AnalyticsSettings();
    if (!settings) return std::nullopt;
    const std::optional<std::string> endPoint = settings->ApiEndPoint();
    if (!endPoint || endPoint->empty()) return std::nullopt;
    Debugger::Log("Firehose GetAPIEndPoint() gameSettings.FirehoseSettings.apiEndPoint: " + platform::RedactUrl(*endPoint),
                  SharedSystems::ANALYTICS);
    return endPoint;
}

// The remote address is consulted only when the configured one is empty. A configured address with
// a wrong scheme yields an empty result, not the remote one.
std::string RedshiftAnalyticsProvider::GetAPIEndPoint() const {
    std::string url = ConfiguredEndPoint();
    if (url.empty()) url = GetFireHoseGameSettingsURL().value_or("");
    if (url.empty()) return url;
    if (!IsUsableEndPoint(url)) {
        Debugger::Error("Firehose GetAPIEndPoint() the endpoint is not an http or https address");
        return "";
    }
    return url;
}

// The scheme must be lower case and followed by at least one character; what follows is not
// examined.
bool RedshiftAnalyticsProvider::IsUsableEndPoint(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix = scheme;
        if (StartsWith(url, scheme) && url.size() > prefix.size()) return true;
    }
    return false;
}

void RedshiftAnalyticsProvider::SetConfiguredEndPoint(std::string url) {
    std::lock_guard lock(EndPointMutex());
    ConfiguredEndPointValue() = std::move(url);
}

// Returns a copy made under the lock; a reference would be read after the lock is released.
std::string RedshiftAnalyticsProvider::ConfiguredEndPoint() {
    std::lock_guard lock(EndPointMutex());
    return ConfiguredEndPointValue();
}

void RedshiftAnalyticsProvider::ResetForTests() { SetConfiguredEndPoint(""); }

}  // namespace VLAnalytics::Analytics
