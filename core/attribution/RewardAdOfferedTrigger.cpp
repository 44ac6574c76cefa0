/*
 * Adds rewarded-ad offers to a shared analytics event, from the component's start, its enabling or
 * a direct call. With both triggers set, a component that is enabled and then started counts two
 * offers.
 */
#include "core/attribution/RewardAdOfferedTrigger.h"

#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/Umbrella.h"

namespace VLAttribution::Attribution {

void RewardAdOfferedTrigger::Start() {
    if (m_triggerOnStart) IncrementCounter();
}

void RewardAdOfferedTrigger::OnEnable() {
    if (m_triggerOnEnable) IncrementCounter();
}

void RewardAdOfferedTrigger::IncrementCounter() {
    ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics();
    // Offers made while analytics is absent are not counted later.
    if (!analytics) return;
    if (auto schema = analytics->GetOrJoinEvent<VLAnalytics::Analytics::RewardAdOfferedSchema>())
        schema->SetOfferedCount(schema->OfferedCount() + 1);
}

}  // namespace VLAttribution::Attribution
