/*
 * Reports painting in the build view to analytics. PopulateDataPacket fills the shared level-end
 * packet and keeps it in Stored, where IncrementTap later finds it. The send methods pass an event
 * name, its parameters and the packet list from Packets to GameplayAnalyticsEvent.
 */
#include "meta/decoration/BrushvaleAnalytics.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/analytics/AnalyticsDataPacketManager.h"
#include "core/analytics/BalancyInventoryDataPacket.h"
#include "core/analytics/schemas/GenericEvent.h"
#include "core/progress/BaseBank.h"
#include "gameplay/analytics/GameplayAnalyticsEvent.h"
#include "meta/bank/GameBank.h"
#include "meta/decoration/BrushvaleBalancyHelper.h"
#include "meta/decoration/BrushvaleManager.h"
#include "settings/liveops/DataEditor.h"
#include "settings/models/brushvale/BrushvaleSettings.h"

using VLAnalytics::Analytics::AnalyticsDataPacketManager;

namespace {

// Returned by reference so that PopulateDataPacket can replace the pointer; it is null until that
// first call.
std::shared_ptr<BrushvaleLevelEndDataPacket>& Stored() {
    static std::shared_ptr<BrushvaleLevelEndDataPacket> packet;
    return packet;
}

const GameplayAnalyticsEvent::PacketList& Packets() {
    static const GameplayAnalyticsEvent::PacketList list = {BrushvaleLevelEndDataPacket::TypeName,
                                                            VLAnalytics::Analytics::BalancyInventoryDataPacket::TypeName};
    return list;
}

}  // namespace

void BrushvaleAnalytics::PopulateDataPacket() {
    std::shared_ptr<BrushvaleLevelEndDataPacket> packet = AnalyticsDataPacketManager::GetPacket<BrushvaleLevelEndDataPacket>();
    packet->ResetValues();
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    const int64_t points = bank ? bank->FetchCurrentMoney(BrushvaleManager::BRUSHVALE_CURRENCY_ID) : 0;
    // The balance is 64-bit but the packet takes 32, so it is clamped before the cast:
    // 3,000,000,000 is sent as 2,147,483,647 and a negative balance as 0.
    packet->SetPointsEarned(static_cast<int32_t>(std::clamp<int64_t>(points, 0, INT32_MAX)));
    Stored() = packet;
}

void BrushvaleAnalytics::SendBrushvaleStartAnalytic() { SendBasicBrushvaleEvent(BRUSHVALE_START); }
void BrushvaleAnalytics::SendBrushvaleEndAnalytic() { SendBasicBrushvaleEvent(BRUSHVALE_END); }

void BrushvaleAnalytics::SendBasicBrushvaleEvent(const std::string& eventName) {
    GameplayAnalyticsEvent::Send(
        eventName, [](VLAnalytics::Analytics::GenericEvent& event) { event.SetBoolParam(4, true); }, Packets());
}

void BrushvaleAnalytics::SendBrushvaleCompletedEvent(const std::string& brushvaleId, int brushvaleIndex) {
    GameplayAnalyticsEvent::Send(
        BRUSHVALE_COMPLETED,
        [&](VLAnalytics::Analytics::GenericEvent& event) {
            event.SetBoolParam(4, true);
            // Indices start at 0 here while the event counts from 1, so the room at index 0 is
            // reported as 1.
            event.SetIntParam(0, brushvaleIndex + 1);
            event.SetStringParam(0, brushvaleId);
        },
        Packets());
}

void BrushvaleAnalytics::IncrementTap() {
    // Before PopulateDataPacket has run there is no packet, and the tap is dropped.
    if (const auto& packet = Stored()) packet->IncrementTap();
}
