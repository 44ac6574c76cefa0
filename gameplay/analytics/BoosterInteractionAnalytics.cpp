/*
 * Sends booster uses, selections and additions as one event whose context string tells them apart.
 * The named operations supply the context and cost and pass through SendAdsEvent; a use is also
 * counted on the game state packet.
 */
#include "gameplay/analytics/BoosterInteractionAnalytics.h"

#include "core/analytics/AnalyticsDataPacketManager.h"
#include "core/analytics/schemas/GenericEvent.h"
#include "gameplay/analytics/GameStateDataPacket.h"
#include "gameplay/analytics/GameplayAnalyticsEvent.h"

using VLAnalytics::Analytics::AnalyticsDataPacketManager;

void BoosterInteractionAnalytics::SendAdsEvent(const std::string& boosterName, const std::string& context,
                                               int32_t cost, bool sawContext) {
    GameplayAnalyticsEvent::Send(
        EVENT_NAME,
        [&](VLAnalytics::Analytics::GenericEvent& event) {
            event.SetStringParam(0, context);
            event.SetStringParam(1, boosterName);
            event.SetIntParam(1, cost);
            event.SetBoolParam(0, sawContext);
        },
        GameplayAnalyticsEvent::P4());
}

void BoosterInteractionAnalytics::BoosterUsed(const std::string& boosterId, bool sawContext) {
    // Counted before the event is sent, because the P4 packets include the game state and its
    // "boosters_used" should already hold this use.
    std::shared_ptr<GameStateDataPacket> state = AnalyticsDataPacketManager::GetPacket<GameStateDataPacket>();
    if (boosterId == AXE_ID) state->AddAxeUse();
    else if (boosterId == SAW_ID) state->AddSawUse();
    // An id that is neither the axe nor the saw changes no counter but is still sent.
    SendAdsEvent(boosterId, USE, 0, sawContext);
}

void BoosterInteractionAnalytics::BoosterSelected(const std::string& boosterId) {
    SendAdsEvent(boosterId, SELECTED, 0, false);
}

void BoosterInteractionAnalytics::BoosterAdded(const std::string& boosterId, int32_t cost) {
    SendAdsEvent(boosterId, ADD, cost, false);
}
