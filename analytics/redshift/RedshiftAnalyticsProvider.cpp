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
#include "engine/time/Time.h"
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

std::mutex& EndPointMutex() {
    static std::mutex mutex;
    return mutex;
}
std::string& ConfiguredEndPointValue() {
    static std::string url;
    return url;
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

void Log(const std::string& text) { Debugger::Log(text, kChannel); }

VLGameSettings::Section<VLGameSettings::Analytics> AnalyticsSettings() {
    ZUDiru::Umbrella::GameSettingsAccess* access = ZUDiru::Umbrella::GameSettings();
    const std::shared_ptr<const VLGameSettings::GameSettings> settings = access ? access->GetGameSettings() : nullptr;
    return settings ? settings->Analytics() : nullptr;
}

// Network time and player id, filled in at send time.
void PrepareForSend(ZUDiru::Utils::JsonTable& table) {
    auto ntp = table.find(kCreatedNtp);
    if (ntp == table.end() || ntp->second.IsNull()) {
        auto created = table.find(kCreated);
        const int64_t elapsed =
            created != table.end() ? ZUDiru::Utils::TimeUtils::GetEpochTimeMills() - created->second.ToInt64() : 0;
        const std::optional<int64_t> now = ZUDiru::Utils::TimeUtils::GetEpochTimeMillsNTP();
        table.insert_or_assign(kCreatedNtp, now ? JsonValue(*now - elapsed) : JsonValue(nullptr));
    }

    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    const std::string playerId = core ? core->GetPlayerID() : std::string();
    auto player = table.find(kPlayerId);
    if (player == table.end()) {
        Debugger::Error("FlushCache() event has no PlayerID field");
        table.insert_or_assign(kPlayerId, JsonValue(playerId));
    } else if (const std::string* text = player->second.AsString(); !text || text->empty()) {
        Log("FlushCache() updating event with PlayerID");
        player->second = JsonValue(playerId);
    }
}

// What the server refuses for what a batch holds, rather than for where it goes or who sends it.
bool RefusesContent(int status) { return status == 400 || status == 413 || status == 422; }

}  // namespace

// What the request callbacks reach: the store and the batches out with the queue.
struct RedshiftAnalyticsProvider::Delivery : std::enable_shared_from_this<Delivery> {
    struct Batch {
        uint64_t serial = 0;
        std::vector<PageId> pages;
        std::string url;
        // Acceptances counted when the refusal this batch was split from came;
        // none for a batch that was not split.
        std::optional<uint64_t> refusedAt;
        // Held by the queue while it still means to send it.
        std::weak_ptr<CoreRequest> request;
    };

    AnalyticProviderLocalStorage storage;
    std::vector<Batch> batches;
    uint64_t lastSerial = 0;
    uint64_t acceptances = 0;

    bool IsOut(PageId page) const {
        for (const Batch& batch : batches)
            if (std::find(batch.pages.begin(), batch.pages.end(), page) != batch.pages.end()) return true;
        return false;
    }

    std::vector<Batch>::iterator Find(uint64_t serial) {
        return std::find_if(batches.begin(), batches.end(),
                            [serial](const Batch& batch) { return batch.serial == serial; });
    }

    // Made durable before a batch leaves: what the server may accept must be
    // in the store to be removed from it.
    void Persist() {
        if (storage.HasUnsavedPages() && !storage.Persist())
            Debugger::Error("Firehose the offline store could not be saved; events logged since the last save "
                            "are not yet kept across a restart");
    }

    // Hands these pages to the queue, MAX_BATCH_EVENTS a request.
    void Send(const std::string& url, const std::vector<PageId>& pages, std::optional<uint64_t> refusedAt) {
        Persist();
        for (size_t first = 0; first < pages.size(); first += MAX_BATCH_EVENTS) {
            const size_t last = std::min(pages.size(), first + MAX_BATCH_EVENTS);
            SendOne(url, std::vector<PageId>(pages.begin() + static_cast<std::ptrdiff_t>(first),
                                             pages.begin() + static_cast<std::ptrdiff_t>(last)),
                    refusedAt);
        }
    }

    void SendOne(const std::string& url, const std::vector<PageId>& pages, std::optional<uint64_t> refusedAt) {
        std::string body;
        std::string ids;
        std::vector<PageId> sent;
        sent.reserve(pages.size());
        for (PageId id : pages) {
            std::optional<AnalyticProviderLocalStorage::Page> page = storage.GetPage(id);
            if (!page) continue;  // dropped from a full store
            PrepareForSend(page->table);
            std::optional<std::string> json = JsonSerializer::JsonEncode(JsonValue(std::move(page->table)));
            if (!json) {
                // It never will encode; keeping it would only fill the store.
                Debugger::Error("Firehose SendEventsToHTTP() an event could not be encoded and is dropped");
                storage.RemovePages({id});
                continue;
            }
            body += *json;
            if (!ids.empty()) ids += ",";
            ids += page->eventId;
            sent.push_back(id);
        }
        if (sent.empty()) return;

        const uint64_t serial = ++lastSerial;
        const size_t count = sent.size();
        const size_t length = body.size();
        std::weak_ptr<Delivery> weak = weak_from_this();
        // Not cacheable: the offline store keeps these events until they are accepted,
        // and a cached copy would send them a second time after a restart.
        auto request = std::make_shared<CoreRequest>(
            RequestMethod::POST, "", url, std::move(body), std::nullopt,
            std::vector<CoreRequestHeader>{CoreRequestHeader(RequestHeader::CONTENT_TYPE, CONTENT_TYPE, ""),
                                           CoreRequestHeader(RequestHeader::CUSTOM_HEADER, std::move(ids),
                                                             EVENT_IDS_HEADER)},
            [weak, serial](const std::string&) {
                if (std::shared_ptr<Delivery> alive = weak.lock()) alive->Accepted(serial);
            },
            [weak, serial](const std::string& error) {
                if (std::shared_ptr<Delivery> alive = weak.lock()) alive->Failed(serial, error);
            },
            false);
        request->SetResponseBodyLimit(REPLY_BODY_LIMIT);
        request->SetRefusedCallback([weak, serial](int status) {
            if (std::shared_ptr<Delivery> alive = weak.lock()) alive->Refused(serial, status);
        });
        batches.push_back(Batch{serial, std::move(sent), url, refusedAt, request});
        Log("Firehose AddEventToServer() " + std::to_string(count) + " events, " + std::to_string(length) + " bytes");

        ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
        if (!core) {
            Debugger::Error("Firehose AddEventToServer() no core access; the events stay in the offline store");
            return;  // the request goes, and its batch is released at the next check
        }
        core->AddNewCoreServerRequest(std::move(request));
    }

    void Accepted(uint64_t serial) {
        auto found = Find(serial);
        if (found == batches.end()) return;
        ++acceptances;
        const size_t count = found->pages.size();
        storage.RemovePages(found->pages);
        batches.erase(found);
        // At once: a restart before the next save would send them again.
        Persist();
        Log("Firehose EventSuccessCallback() " + std::to_string(count) + " events delivered, " +
            std::to_string(storage.PageCount()) + " pages left");
    }

    void Failed(uint64_t serial, const std::string& error) {
        auto found = Find(serial);
        const size_t count = found == batches.end() ? 0 : found->pages.size();
        // The error text can carry what the server answered; only its size goes to the log.
        Debugger::Error("EventErrorCallback: a batch of " + std::to_string(count) +
                        " events was not delivered (error text of " + std::to_string(error.size()) +
                        " characters); its events stay in the offline store");
    }

    // The queue gives the batch up; find what the server refuses in it.
    void Refused(uint64_t serial, int status) {
        auto found = Find(serial);
        if (found == batches.end() || !RefusesContent(status)) return;  // released at the next check
        Batch batch = std::move(*found);
        batches.erase(found);
        const uint64_t refusedAt = batch.refusedAt.value_or(acceptances);
        if (batch.pages.size() > 1) {
            const size_t half = batch.pages.size() / 2;
            Log("Firehose the endpoint refused a batch of " + std::to_string(batch.pages.size()) +
                " events with status " + std::to_string(status) + "; its halves go again on their own");
            Send(batch.url, std::vector<PageId>(batch.pages.begin(), batch.pages.begin() + static_cast<std::ptrdiff_t>(half)),
                 refusedAt);
            Send(batch.url, std::vector<PageId>(batch.pages.begin() + static_cast<std::ptrdiff_t>(half), batch.pages.end()),
                 refusedAt);
            return;
        }
        const PageId page = batch.pages.front();
        std::optional<AnalyticProviderLocalStorage::Page> event = storage.GetPage(page);
        if (!event) return;
        const std::string* name = event->table.contains("event_info_type") ? event->table.at("event_info_type").AsString()
                                                                            : nullptr;
        const std::string what = (name ? "\"" + *name + "\"" : std::string("an event")) + " (id " + event->eventId + ")";
        if (acceptances == refusedAt) {
            // Nothing got through since the refusal: the endpoint may refuse everything.
            Log("Firehose the endpoint refused " + what + " with status " + std::to_string(status) +
                " and accepted nothing else since; it goes again with the next batch");
            return;
        }
        storage.SetAside(page);
        Persist();
        Debugger::Warning("Firehose the endpoint refuses " + what + " with status " + std::to_string(status) +
                              "; it is set aside and not sent again",
                          kChannel);
    }

    // Pages of batches the queue has let go of without an acceptance go with the next batch.
    void ReleaseAbandoned() {
        const size_t before = batches.size();
        size_t released = 0;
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

RedshiftAnalyticsProvider::~RedshiftAnalyticsProvider() = default;

void RedshiftAnalyticsProvider::Start() { m_delivery->storage.Initialise(); }

void RedshiftAnalyticsProvider::Update() {
    Delivery& delivery = *m_delivery;
    if (!delivery.batches.empty()) delivery.ReleaseAbandoned();
    if (!delivery.storage.HasUnsavedPages()) return;
    const double now = engine::Time::realtimeSinceStartup();
    // A clock installed since then starts again from 0.
    if (now - delivery.storage.UnsavedSince() >= SAVE_DELAY || now < delivery.storage.UnsavedSince())
        delivery.Persist();
}

AnalyticProviderLocalStorage& RedshiftAnalyticsProvider::LocalStorage() { return m_delivery->storage; }

size_t RedshiftAnalyticsProvider::PendingBatchCount() const { return m_delivery->batches.size(); }

void RedshiftAnalyticsProvider::LogEventInternal(BaseSchema& schema) {
    CacheEvent(schema);
    TryFlushCacheOnNewEvents();
}

void RedshiftAnalyticsProvider::FlushSession() {
    FlushCache();
    // The quit path may already have written save data; what was just stored must not wait for the next run.
    m_delivery->Persist();
}

void RedshiftAnalyticsProvider::AppSuspendHasBegun(bool suspend) { m_suspendHasBegun = suspend; }

void RedshiftAnalyticsProvider::CacheEvent(BaseSchema& schema) {
    Table table = schema.GetDataHastable();
    // An event handed in without the hub has no id yet.
    const std::string eventId =
        schema.EventId().empty() ? AnalyticProviderLocalStorage::NewEventId() : schema.EventId();
    Log("Firehose CacheEvent() " + schema.EventName() + ", id " + eventId + ", " + std::to_string(table.size()) +
        " parameters");
    const bool waitsForNetworkTime =
        !table.contains(kCreatedNtp) && !ZUDiru::Utils::NTPServerTimeManager::HasExceededMaxRetries();
    const bool waits = waitsForNetworkTime || !platform::Reachability::IsInternetReachable();
    // Stored either way: an event waiting in memory must outlive a crash too.
    const PageId page = m_delivery->storage.SaveEvent(table, eventId);
    if (!waits && page != 0) m_eventCache.push_back(page);
}

void RedshiftAnalyticsProvider::TryFlushCacheOnNewEvents() {
    Log("Firehose TryFlushCache()");
    if (m_suspendHasBegun) return;
    const VLGameSettings::Section<VLGameSettings::Analytics> settings = AnalyticsSettings();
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
    delivery.ReleaseAbandoned();
    const std::vector<PageId> fresh = std::move(m_eventCache);
    m_eventCache.clear();

    const std::string url = GetAPIEndPoint();
    if (url.empty()) {
        Debugger::Error("Firehose SendEventsToHTTP() no api Endpoint; " +
                        std::to_string(delivery.storage.PageCount()) + " events wait in the offline store");
        return;
    }

    // The events just logged first, then the stored ones in page order; none that is already out.
    std::vector<AnalyticProviderLocalStorage::Page> stored = delivery.storage.GetAllEvents();
    const std::unordered_set<PageId> freshSet(fresh.begin(), fresh.end());
    std::vector<PageId> pages;
    pages.reserve(stored.size());
    for (PageId id : fresh)
        if (delivery.storage.Contains(id) && !delivery.IsOut(id)) pages.push_back(id);
    for (const AnalyticProviderLocalStorage::Page& page : stored)
        if (!freshSet.count(page.id) && !delivery.IsOut(page.id)) pages.push_back(page.id);
    Log("Firehose SendEventsToHTTP() total events with saved events: " + std::to_string(pages.size()));
    if (pages.empty()) return;
    delivery.Send(url, pages, std::nullopt);
}

std::optional<std::string> RedshiftAnalyticsProvider::GetFireHoseGameSettingsURL() const {
    const VLGameSettings::Section<VLGameSettings::Analytics> settings = AnalyticsSettings();
    if (!settings) return std::nullopt;
    const std::optional<std::string> endPoint = settings->ApiEndPoint();
    if (!endPoint || endPoint->empty()) return std::nullopt;
    Debugger::Log("Firehose GetAPIEndPoint() gameSettings.FirehoseSettings.apiEndPoint: " + platform::RedactUrl(*endPoint),
                  SharedSystems::ANALYTICS);
    return endPoint;
}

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

std::string RedshiftAnalyticsProvider::ConfiguredEndPoint() {
    std::lock_guard lock(EndPointMutex());
    return ConfiguredEndPointValue();
}

void RedshiftAnalyticsProvider::ResetForTests() { SetConfiguredEndPoint(""); }

}  // namespace VLAnalytics::Analytics
