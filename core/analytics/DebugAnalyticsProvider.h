#pragma once

#include <cstddef>
#include <deque>

#include "core/analytics/BaseProvider.h"
#include "core/json/JsonValue.h"
#include "engine/runtime/Event.h"

namespace VLAnalytics::Analytics {

// Mirrors every event for development: keeps its table, writes it to the log
// (and so to the development log file) and raises DebugAnalyticSent.
// The hub creates it on its own object and registers it first.
class DebugAnalyticsProvider : public BaseProvider {
public:
    using Table = ZUDiru::Utils::JsonTable;
    // The newest tables kept; older ones are dropped so a long run stays small.
    static constexpr size_t MAX_KEPT_EVENTS = 256;

    static engine::Event<const Table&> DebugAnalyticSent;

    DebugAnalyticsProvider() = default;
    DebugAnalyticsProvider(const DebugAnalyticsProvider&) = default;
    ~DebugAnalyticsProvider() override;

    void StartSession() override {}
    void FlushSession() override {}
    void LogEventInternal(BaseSchema& schema) override;
    void AppSuspendHasBegun(bool) override {}

    // Oldest first.
    const std::deque<Table>& EventList() const { return m_eventList; }

    static void ResetForTests();

private:
    std::deque<Table> m_eventList;
    bool m_warnedAboutCap = false;
};

}  // namespace VLAnalytics::Analytics
