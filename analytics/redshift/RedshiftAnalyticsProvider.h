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
// while the device is offline, go to the offline store instead.
//
// A batch is one POST through the backend request queue whose body is the
// events' compact JSON objects one right after another. Every event of a batch
// is in the offline store before it goes out and stays there until the server
// has accepted the batch (2xx); only then are exactly its pages removed. A
// batch the queue gives up on leaves its pages for the next one, and after a
// restart the store sends them again, so the queue is not asked to cache them.
//
// The endpoint is a setting with no built-in value: the one configured for the
// program when set, else the remote Analytics.ApiEndPoint. Without one events
// stay in the offline store. Main thread only.
class RedshiftAnalyticsProvider : public BaseProvider {
public:
    using Table = ZUDiru::Utils::JsonTable;
    using PageId = AnalyticProviderLocalStorage::PageId;

    static constexpr const char* CONTENT_TYPE = "application/json";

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
    void AddEventToServer(const std::string& url, std::string body, std::vector<PageId> pages);
    // Network time and player id, filled in at send time.
    static void PrepareForSend(Table& table);

    std::vector<Table> m_eventCache;
    bool m_suspendHasBegun = false;
    // Shared with the request callbacks, which may outlive this component.
    std::shared_ptr<Delivery> m_delivery;
};

}  // namespace VLAnalytics::Analytics
