#pragma once

#include <cstdint>
#include <memory>

#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/schemas/ClosedSchema.h"
#include "core/analytics/schemas/OpenSchema.h"
#include "core/facade/Umbrella.h"

namespace ZUDiru {

// Analytics through the hub, forwarded unchanged. Published only with a hub,
// so every operation reaches one.
class Umbrella::AnalyticsAccess {
public:
    using AnalyticsManager = VLAnalytics::Analytics::AnalyticsManager;
    using ClosedSchema = VLAnalytics::Analytics::ClosedSchema;
    using OpenSchema = VLAnalytics::Analytics::OpenSchema;

    explicit AnalyticsAccess(AnalyticsManager& analyticsManager) : m_analyticsManager(analyticsManager) {}

    void FlushSession();
    // A closed event goes out at once.
    void AddEvent(ClosedSchema& schema);
    void AddEvent(ClosedSchema&& schema);
    // An open event stays in the hub until closed or flushed.
    void AddEvent(std::shared_ptr<OpenSchema> schema);
    void AddDebugEvent(std::shared_ptr<OpenSchema> schema);
    // The key the event stays open under, or -1.
    int32_t AddEventWithKey(std::shared_ptr<OpenSchema> schema);
    int32_t AddDebugEventWithKey(std::shared_ptr<OpenSchema> schema);

    // The consent answer reaches the hub through here.
    void SetTrackingAllowed(bool allowed) { m_analyticsManager.SetTrackingAllowed(allowed); }
    bool IsTrackingAllowed() const { return m_analyticsManager.IsTrackingAllowed(); }

    template <class T>
    std::shared_ptr<T> GetOrJoinEvent() {
        return m_analyticsManager.GetOpenOrJoinEvent<T>();
    }
    template <class T>
    std::shared_ptr<T> GetOrJoinEventWithKey(int32_t key) {
        return m_analyticsManager.GetOpenOrJoinEventWithKey<T>(key);
    }
    template <class T>
    void CloseEvent() {
        m_analyticsManager.CloseOpenEvent<T>();
    }
    template <class T>
    void CloseEventWithKey(int32_t key) {
        m_analyticsManager.CloseOpenEventWithKey<T>(key);
    }

private:
    AnalyticsManager& m_analyticsManager;
};

}  // namespace ZUDiru
