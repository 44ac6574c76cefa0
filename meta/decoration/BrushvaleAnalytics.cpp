#include "meta/decoration/BrushvaleAnalytics.h"

#include <algorithm>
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
using ZUDiru::Utils::JsonValue;

namespace {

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

void BrushvaleLevelEndDataPacket::ResetValues() {
    m_taps = 0;
    m_startTime = Now();
}

void BrushvaleLevelEndDataPacket::FillHashTable(Table& table) {
    auto settings = Balancy::DataEditor::VLBrushvale::BrushvaleSettings();
    if (!settings || !settings->IsBrushvaleEnabled()) return;
    BrushvaleManager* manager = BrushvaleManager::Instance();
    Table packet;
    const int active = manager ? manager->ActiveBrushvaleIndex() : -1;
    std::string id;
    int complete = 0;
    if (manager) {
        const auto& rooms = manager->GetOrderedBrushvales();
        if (active >= 0 && active < static_cast<int>(rooms.size())) id = rooms[static_cast<size_t>(active)].id;
        for (int i = 0; i + 1 < static_cast<int>(rooms.size()); ++i) {
            if (BrushvaleBalancyHelper::IsBrushvaleProfileComplete(rooms[static_cast<size_t>(i)].id)) ++complete;
        }
    }
    packet.insert_or_assign("brushvale_number", JsonValue(active + 1));
    packet.insert_or_assign("brushvale_id", JsonValue(id));
    packet.insert_or_assign("duration", JsonValue(SecondsSince(m_startTime)));
    packet.insert_or_assign("taps", JsonValue(m_taps));
    packet.insert_or_assign("points_increase", JsonValue(static_cast<double>(m_pointsEarned)));
    packet.insert_or_assign("progress", JsonValue(BrushvaleBalancyHelper::GetCurrentBrushvaleProgress()));
    packet.insert_or_assign("brushvales_complete", JsonValue(complete));
    table.insert_or_assign(HashtableKey(), JsonValue(std::move(packet)));
}

void BrushvaleAnalytics::PopulateDataPacket() {
    std::shared_ptr<BrushvaleLevelEndDataPacket> packet = AnalyticsDataPacketManager::GetPacket<BrushvaleLevelEndDataPacket>();
    packet->ResetValues();
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    packet->SetPointsEarned(bank ? std::max<int64_t>(0, bank->FetchCurrentMoney(BrushvaleManager::BRUSHVALE_CURRENCY_ID)) : 0);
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
            event.SetIntParam(0, brushvaleIndex + 1);
            event.SetStringParam(0, brushvaleId);
        },
        Packets());
}

void BrushvaleAnalytics::IncrementTap() {
    if (const auto& packet = Stored()) packet->IncrementTap();
}
