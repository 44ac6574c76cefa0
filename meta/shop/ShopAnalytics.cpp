/*
 * Reports shop visits and purchases as analytics events. ShopAnalytics sends a start event when
 * the screen opens and an end event when it is disabled, with one flag keeping the two paired.
 * ShopPurchaseAnalytics listens for purchase results, records each attempt that has a product in
 * the visit's packet, and sends an event for the successful ones. All these events carry the same
 * two packets, inventory and shop screen.
 */
#include "meta/shop/ShopAnalytics.h"

#include "core/analytics/AnalyticsDataPacketManager.h"
#include "core/analytics/BalancyInventoryDataPacket.h"
#include "core/analytics/ShopScreenDataPacket.h"
#include "core/analytics/schemas/GenericEvent.h"
#include "core/json/JsonSerializer.h"
#include "core/json/JsonValue.h"
#include "gameplay/analytics/GameplayAnalyticsEvent.h"
#include "meta/market/BalancyMarket.h"
#include "meta/market/StoreItemExtensions.h"
#include "meta/shop/StoreEvents.h"
#include "settings/models/VorlenItem.h"
#include "settings/models/smartobjects/InAppProduct.h"
#include "settings/models/smartobjects/Price.h"
#include "settings/models/store/Product.h"

using VLAnalytics::Analytics::AnalyticsDataPacketManager;
using VLAnalytics::Analytics::ShopScreenDataPacket;
using ZUDiru::Utils::JsonTable;
using ZUDiru::Utils::JsonValue;

namespace {

const GameplayAnalyticsEvent::PacketList& ShopPackets() {
    static const GameplayAnalyticsEvent::PacketList list = {VLAnalytics::Analytics::BalancyInventoryDataPacket::TypeName,
                                                            ShopScreenDataPacket::TypeName};
    return list;
}

// A table that can't be encoded becomes an empty JSON object, so the event parameter is still
// valid JSON.
std::string Json(const JsonTable& table) { return ZUDiru::Utils::JsonSerializer::JsonEncode(JsonValue(table)).value_or("{}"); }

}  // namespace

void ShopAnalytics::Send(const std::string& name) {
    // Made on first use, so that the inventory is in every shop event.
    AnalyticsDataPacketManager::GetPacket<VLAnalytics::Analytics::BalancyInventoryDataPacket>();
    GameplayAnalyticsEvent::Send(
        name, [](VLAnalytics::Analytics::GenericEvent& event) { event.SetBoolParam(4, true); }, ShopPackets());
}

void ShopAnalytics::Open() {
    // Start and OnEnable can both lead here, and the flag makes sure one visit sends a single
    // start event.
    if (m_open) return;
    m_open = true;
    // Reset before the start event goes out, so that purchases recorded during an earlier visit
    // don't count towards this one.
    AnalyticsDataPacketManager::ResetPacket<ShopScreenDataPacket>();
    Send(START_EVENT_NAME);
}

void ShopAnalytics::Start() {
    // OnEnable does nothing until this is set, so the first visit is opened here and later ones by
    // OnEnable.
    m_started = true;
    Open();
}

void ShopAnalytics::OnEnable() {
    if (m_started) Open();
}

void ShopAnalytics::OnDisable() {
    // Without an open visit there is nothing to end, as when the object is disabled before Start
    // has run.
    if (!m_open) return;
    m_open = false;
    Send(END_EVENT_NAME);
}

std::string ShopPurchaseAnalytics::PriceDescription(
    const std::shared_ptr<const Balancy::Models::SmartObjects::Price>& price) {
    using Kind = StoreItemExtensions::Kind;
    const Kind kind = StoreItemExtensions::KindOf(price);
    // The only result that is a plain word; the others are JSON objects.
    if (kind == Kind::Free) return "free";
    JsonTable table;
    if (kind == Kind::RewardedVideo) {
        table.insert_or_assign("RVs", JsonValue(price->Ads()));
        return Json(table);
    }
    // A price in items lists each client id with its count. Entries that are not a VorlenItem are
    // left out, and if an id occurs twice the later count replaces the earlier one.
    if (price && price->Type() != Balancy::Models::SmartObjects::PriceType::Hard) {
        for (const auto& entry : price->Items()) {
            auto item = entry ? std::dynamic_pointer_cast<const Balancy::Models::VorlenItem>(entry->Item()) : nullptr;
            if (item) table.insert_or_assign(item->ClientID(), JsonValue(entry->Count()));
        }
        return Json(table);
    }
    // A money price is written as the currency code with the store's localised price. With no
    // price, no market or a product the market doesn't know, the table stays empty and the result
    // is an empty object.
    const auto iap = price ? price->Product() : nullptr;
    const AppStore::Product* product =
        iap && BalancyMarket::Exist() ? BalancyMarket::Instance()->GetProduct(iap->ProductId()) : nullptr;
    if (product) table.insert_or_assign(product->metadata.isoCurrencyCode, JsonValue(product->metadata.localizedPrice));
    return Json(table);
}

void ShopPurchaseAnalytics::Awake() {
    StoreEvents::ItemPurchased.UnsubscribeOwner(this);
    StoreEvents::ItemPurchased.Subscribe(
        [](const StoreEvents::Product& product, bool success) {
            if (product) {
                // The visit's packet: whether this attempt bought something for money or coins.
                using Kind = StoreItemExtensions::Kind;
                // The four-way choice below treats every kind other than free, video and real
                // money as soft currency.
                const Kind kind = StoreItemExtensions::KindOf(product->Price());
                const ShopScreenDataPacket::PriceKind price =
                    kind == Kind::Free            ? ShopScreenDataPacket::PriceKind::Free
                    : kind == Kind::RewardedVideo ? ShopScreenDataPacket::PriceKind::Ad
                    : kind == Kind::RealMoney     ? ShopScreenDataPacket::PriceKind::Money
                                                  : ShopScreenDataPacket::PriceKind::SoftCurrency;
                // Failed attempts are recorded too, so this has to stay above the return for
                // unsuccessful purchases.
                if (auto packet = AnalyticsDataPacketManager::GetPacket<ShopScreenDataPacket>())
                    packet->OnItemPurchased(success, price);
            }
            if (!success || !product) return;
            const std::string clientId = product->ClientId();
            const std::string description = PriceDescription(product->Price());
            // Fetched before sending, as in ShopAnalytics::Send, so that the inventory packet
            // exists even if no shop screen event came first.
            AnalyticsDataPacketManager::GetPacket<VLAnalytics::Analytics::BalancyInventoryDataPacket>();
            GameplayAnalyticsEvent::Send(
                PURCHASE_EVENT_NAME,
                [&](VLAnalytics::Analytics::GenericEvent& event) {
                    event.SetBoolParam(4, true);
                    event.SetStringParam(1, clientId);
                    event.SetStringParam(2, description);
                    event.SetBoolParam(0, true);
                },
                ShopPackets());
        },
        this);
}

void ShopPurchaseAnalytics::OnDestroy() { StoreEvents::ItemPurchased.UnsubscribeOwner(this); }
