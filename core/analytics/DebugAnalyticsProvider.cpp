/*
 * Takes a copy of each event's table, logs it as JSON, keeps it in a capped list and raises a
 * static event with it. Listeners are shared by all instances, while the list and the warning flag
 * belong to one provider.
 */
#include "core/analytics/DebugAnalyticsProvider.h"

#include <optional>
#include <string>

#include "core/analytics/schemas/BaseSchema.h"
#include "core/debug/Debugger.h"
#include "core/json/JsonSerializer.h"
#include "core/debug/SharedSystems.h"

namespace VLAnalytics::Analytics {

using ZUDiru::Debugging::Debugger;

engine::Event<const DebugAnalyticsProvider::Table&> DebugAnalyticsProvider::DebugAnalyticSent;

DebugAnalyticsProvider::~DebugAnalyticsProvider() = default;

void DebugAnalyticsProvider::LogEventInternal(BaseSchema& schema) {
    Table table = schema.GetDataHastable();
    // The table is copied in, not moved, because it is still needed below. If encoding fails, the
    // log shows {} and the event is kept all the same.
    const std::optional<std::string> json = ZUDiru::Utils::JsonSerializer::JsonEncode(ZUDiru::Utils::JsonValue(table));
    Debugger::Log("Debug analytic: " + schema.EventName() + " " + json.value_or("{}"), SharedSystems::ANALYTICS_V2);

    // Trimming before the append holds the size at 256 or less: event 257 pushes out the first.
    if (m_eventList.size() >= MAX_KEPT_EVENTS) {
        if (!m_warnedAboutCap) {
            m_warnedAboutCap = true;
            Debugger::Warning("DebugAnalyticsProvider keeps the newest " + std::to_string(MAX_KEPT_EVENTS) +
                                  " events; older ones are dropped",
                              SharedSystems::ANALYTICS_V2);
        }
        m_eventList.pop_front();
    }
    m_eventList.push_back(table);
    // Raised after the append, so a listener that reads EventList finds this event last.
    DebugAnalyticSent.Invoke(table);
}

void DebugAnalyticsProvider::ResetForTests() { DebugAnalyticSent.Clear(); }

}  // namespace VLAnalytics::Analytics
