/*
 * Relays session and event calls to the analytics manager held by reference; there is no null
 * check because the constructor has to bind a real object.
 */
#include "core/facade/AnalyticsAccess.h"

#include <utility>

namespace ZUDiru {

using AnalyticsAccess = Umbrella::AnalyticsAccess;

void AnalyticsAccess::FlushSession() { m_analyticsManager.FlushSession(); }

void AnalyticsAccess::AddEvent(ClosedSchema& schema) { m_analyticsManager.AddInstantEvent(schema); }

// A named rvalue reference is an lvalue inside the body, so a temporary schema takes the same
// AddInstantEvent path as the overload above.
void AnalyticsAccess::AddEvent(ClosedSchema&& schema) { m_analyticsManager.AddInstantEvent(schema); }

void AnalyticsAccess::AddEvent(std::shared_ptr<OpenSchema> schema) {
    m_analyticsManager.AddOpenEvent(std::move(schema));
}

void AnalyticsAccess::AddDebugEvent(std::shared_ptr<OpenSchema> schema) {
    m_analyticsManager.AddOpenDebugEvent(std::move(schema));
}

int32_t AnalyticsAccess::AddEventWithKey(std::shared_ptr<OpenSchema> schema) {
    return m_analyticsManager.AddOpenEventWithKey(std::move(schema));
}

int32_t AnalyticsAccess::AddDebugEventWithKey(std::shared_ptr<OpenSchema> schema) {
    return m_analyticsManager.AddOpenDebugEventWithKey(std::move(schema));
}

}  // namespace ZUDiru
