/*
 * Sends one move event with its type and the level's packets; an empty type still sends the event,
 * but with neither parameter set.
 */
#include "gameplay/analytics/MoveAnalytics.h"

#include "core/analytics/schemas/GenericEvent.h"
#include "gameplay/analytics/GameplayAnalyticsEvent.h"

void MoveAnalytics::SendEvent(const std::string& moveType) {
    GameplayAnalyticsEvent::Send(
        EVENT_NAME,
        [&](VLAnalytics::Analytics::GenericEvent& event) {
            if (moveType.empty()) return;
            event.SetBoolParam(0, moveType == SHRED);
            event.SetStringParam(0, moveType);
        },
        GameplayAnalyticsEvent::P4());
}
