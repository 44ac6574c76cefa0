#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/redshift/AnalyticProviderLocalStorage.h"
#include "core/analytics/BaseProvider.h"
#include "core/json/JsonValue.h"

namespace VLAnalytics::Analytics {

// Delivers analytics events to the analytics endpoint in batches. Events wait
// in memory until the settings' CountToSend is reached or the session is
// flushed; events that cannot be timed by network time yet, and every event
// while the device is offline, wait in the offline store alone.
//
// Every event goes to the offline store when it is logged, which is made
// durable within SAVE_DELAY and always before a batch goes out; it stays there
// until the server has accepted a batch holding it (2xx, whatever the reply's
// body), and that acceptance is made durable at once.
//
// A batch is one POST through the backend request queue whose body is the
// events' compact JSON objects one right after another, at most
// MAX_BATCH_EVENTS of them; its EVENT_IDS_HEADER lists their ids in the same
// order. An event keeps its id from its logging through the store, every
// attempt and every restart, so the endpoint can drop a copy it already has
// (one it accepted while the answer was lost). A batch the queue gives up on
// leaves its pages for the next one, and after a restart the store sends them
// again, so the queue is not asked to cache them. A batch the server refuses
// for its content (400, 413, 422) is split in halves, sent again, until the
// events it refuses are found; those are set aside with a warning (once the
// endpoint has accepted something since, so an endpoint that refuses
// everything sets nothing aside) and the rest is delivered.
//
// The endpoint is a setting with no built-in value: the one configured for the
// program when set, else the remote Analytics.ApiEndPoint. Without one events
// stay in the offline store. Main thread only.
class RedshiftAnalyticsProvider : public BaseProvider {
public:
    using Table = ZUDiru::Utils::JsonTable;
    using PageId = AnalyticProviderLocalStorage::PageId;

    static constexpr const char* CONTENT_TYPE = "application/json";
    // The ids of a batch's events, comma-separated, in the order of the body.
    static constexpr const char* EVENT_IDS_HEADER = "X-Event-Ids";
    static constexpr size_t MAX_BATCH_EVENTS = 100;
    // Bytes of the server's reply read; it is not needed beyond the status.
    static constexpr size_t REPLY_BODY_LIMIT = 4096;
    // Real seconds within which a logged event is made durable.
    static constexpr double SAVE_DELAY = 1.0;

    RedshiftAnalyticsProvider();
    ~RedshiftAnalyticsProvider() override;
    RedshiftAnalyticsProvider(const RedshiftAnalyticsProvider&) = delete;
    RedshiftAnalyticsProvider& operator=(const RedshiftAnalyticsProvider&) = delete;

    void StartSession() override {}
    // Hands on what waits in memory and makes the store durable.
    void FlushSession() override;
    void LogEventInternal(BaseSchema& schema) override;
    void AppSuspendHasBegun(bool suspend) override;

    // The endpoint events go to; empty when none is set.
    std::string GetAPIEndPoint() const;
    // The remote Analytics.ApiEndPoint; none when absent or empty.
    std::optional<std::string> GetFireHoseGameSettingsURL() const;

    // The program's own endpoint setting (http or https); it takes precedence
    // over the remote one. Empty clears it.
    static void SetConfiguredEndPoint(std::string url);
    static std::string ConfiguredEndPoint();
    // An endpoint the provider would send to.
    static bool IsUsableEndPoint(const std::string& url);

    AnalyticProviderLocalStorage& LocalStorage();
    size_t CachedEventCount() const { return m_eventCache.size(); }
    // Batches handed to the queue and not yet accepted or given up.
    size_t PendingBatchCount() const;
    bool IsSuspended() const { return m_suspendHasBegun; }

    static void ResetForTests();

protected:
    void Start() override;
    void Update() override;

private:
    struct Delivery;

    void CacheEvent(BaseSchema& schema);
    void TryFlushCacheOnNewEvents();
    void FlushCache();
    void SendEventsToHTTP();

    // Pages of the events waiting in memory, in logging order.
    std::vector<PageId> m_eventCache;
    bool m_suspendHasBegun = false;
    // Shared with the request callbacks, which may outlive this component.
    std::shared_ptr<Delivery> m_delivery;
};

}  // namespace VLAnalytics::Analytics
