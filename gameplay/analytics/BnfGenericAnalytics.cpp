/*
 * Sends an event under whatever name the caller passes, without checking it against the known
 * ones. An empty context leaves string 0 unset.
 */
#include "gameplay/analytics/BnfGenericAnalytics.h"

#include "core/analytics/schemas/GenericEvent.h"
#include "gameplay/analytics/GameplayAnalyticsEvent.h"

void BnfGenericAnalytics::SendGenericAnalytic(const std::string& name, const std::string& context) {
    GameplayAnalyticsEvent::Send(
        name,
        [&](VLAnalytics::Analytics::GenericEvent& event) {
            event.SetBoolParam(4, true);
            if (!context.empty()) event.SetStringParam(0, context);
        },
        GameplayAnalyticsEvent::P5());
}
