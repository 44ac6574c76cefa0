/*
 * Reports one A/B-test membership as a keyed analytics event, and fetches the analytics facade on
 * each call, so a membership reported before analytics is up is dropped and not queued.
 */
#include "settings/server/ABAnalytics.h"

#include <memory>

#include "core/analytics/schemas/GenericEvent.h"
#include "core/facade/AnalyticsAccess.h"

void ABAnalytics::SendABTestData(const std::optional<std::string>& testName,
                                 const std::optional<std::string>& variantName) {
    if (!testName || !variantName) return;
    ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics();
    if (!analytics) return;
    auto event = std::make_shared<VLAnalytics::Analytics::GenericEvent>();
    event->SetEventName(EVENT_NAME);
    event->SetStringParam(0, *testName);
    event->SetStringParam(1, *variantName);
    const int32_t key = analytics->AddEventWithKey(event);
    // A negative key is taken to mean that no event was opened, so there is nothing to close.
    if (key >= 0) analytics->CloseEventWithKey<VLAnalytics::Analytics::GenericEvent>(key);
}
