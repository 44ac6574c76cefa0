/*
 * Reports which screen is shown, either through the static sender or from a component each time it
 * is enabled.
 */
#include "gameplay/analytics/PlayerScreenAnalytics.h"

#include "core/analytics/AnalyticsCommonParameters.h"
#include "core/analytics/schemas/GenericEvent.h"
#include "gameplay/analytics/GameplayAnalyticsEvent.h"

void PlayerScreenAnalytics::SendEvent(const std::string& screenId) {
    GameplayAnalyticsEvent::Send(
        EVENT_NAME,
        [&](VLAnalytics::Analytics::GenericEvent& event) {
            event.SetIntParam(0, VLAnalytics::Analytics::AnalyticsCommonParameters::LevelAttemptCount());
            if (!screenId.empty()) event.SetStringParam(0, screenId);
        },
        GameplayAnalyticsEvent::PS());
}

// The name is read at this moment, so one set later counts only from the next enable; until then
// "shop" goes out.
void PlayerScreenAnalytics::OnEnable() { SendEvent(m_screenName); }
