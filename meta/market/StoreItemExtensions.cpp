/*
 * Sorts a price into a kind and pays it by the matching route, ending each route in one completion
 * call. Purchase takes the price from a store item and forwards to Pay. With a store item, videos,
 * free and soft payments go through LiveOpsStore, which also grants the reward; with a bare price,
 * Pay only settles the price and the caller acts on the answer. Real money goes to BalancyMarket
 * by product id and reports to analytics as well. Videos and real money answer through callbacks,
 * so what those need is captured by value.
 */
#include "meta/market/StoreItemExtensions.h"

#include <exception>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "meta/bank/BalancyInventory.h"
#include "meta/market/BalancyMarket.h"
#include "meta/market/BalancyMarketEvents.h"
#include "meta/market/BalancyMarketInterface.h"
#include "meta/market/LiveOpsStore.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/models/VorlenItem.h"
#include "settings/models/smartobjects/InAppProduct.h"
#include "settings/models/smartobjects/Price.h"
#include "settings/models/smartobjects/StoreItem.h"

using Balancy::Models::SmartObjects::PriceType;
using PurchaseType = BalancyMarketEvents::PurchaseType;
using ZUDiru::Debugging::Debugger;

namespace {

// Answers once, and an exception of the caller's stays with the caller's log line.
void Complete(const StoreItemExtensions::Completion& onComplete, bool result) {
    if (!onComplete) return;
    try {
        onComplete(result);
    } catch (const std::exception& e) {
        Debugger::Error(std::string("StoreItemExtensions.Pay: the completion failed: ") + e.what());
    } catch (...) {
        Debugger::Error("StoreItemExtensions.Pay: the completion failed");
    }
}

}  // namespace

// The result depends on more than the price type: a soft price with no items and a hard price with
// no product are both Free, while a hard price with a virtual product cannot be paid here.
StoreItemExtensions::Kind StoreItemExtensions::KindOf(const Price& price) {
    if (!price) return Kind::NotPayable;
    switch (price->Type()) {
        case PriceType::Ads: return Kind::RewardedVideo;
        case PriceType::Soft: return price->Items().empty() ? Kind::Free : Kind::Soft;
        case PriceType::Hard:
            if (!price->Product()) return Kind::Free;
            return price->IsVirtual() ? Kind::NotPayable : Kind::RealMoney;
    }
    // Reached by a type value outside the cases above, which is treated as not payable.
    return Kind::NotPayable;
}

void StoreItemExtensions::Purchase(const StoreItem& storeItem, Completion onComplete, const std::string& adContext,
                                   const std::string& analyticInfo) {
    // A null item becomes a null price, which KindOf calls NotPayable, so the caller still gets
    // false.
    Pay(storeItem ? storeItem->Price() : nullptr, std::move(onComplete), adContext, storeItem, analyticInfo);
}

void StoreItemExtensions::Pay(const Price& price, Completion onComplete, const std::string& adContext,
                              const StoreItem& storeItem, const std::string& analyticInfo) {
    // Sent before the price is looked at, so refused and failed payments are announced as attempts
    // too.
    BalancyMarketEvents::SendPurchaseAttempted(analyticInfo);
    switch (KindOf(price)) {
        case Kind::RewardedVideo:
            Vorlen::ShowRewardAd(
                adContext,
                [price, storeItem, analyticInfo, onComplete] {
                    // Without a store item there is no id to count videos under, so a single video
                    // pays the price whatever number it asks for.
                    if (!storeItem) {
                        BalancyMarketEvents::SendPricePaid(price, PurchaseType::AD, analyticInfo);
                        Complete(onComplete, true);
                        return;
                    }
                    LiveOpsStore::AdWasWatched(storeItem);
                    // One call shows one video. For a price of 3 the first two calls answer false
                    // although their videos were counted, and the third grants the item and
                    // answers true. False therefore does not always mean that the ad failed.
                    if (!LiveOpsStore::HasEnoughResources(storeItem)) {
                        Complete(onComplete, false);
                        return;
                    }
                    const bool bought = LiveOpsStore::PurchaseWithAds(storeItem).success;
                    if (bought) BalancyMarketEvents::SendProductPurchased(storeItem, PurchaseType::AD, analyticInfo);
                    Complete(onComplete, bought);
                },
                [onComplete] { Complete(onComplete, false); });
            return;
        case Kind::Free: {
            if (!storeItem) {
                BalancyMarketEvents::SendPricePaid(price, PurchaseType::FREE, analyticInfo);
                Complete(onComplete, true);
                return;
            }
            const bool bought = LiveOpsStore::PurchaseFree(storeItem).success;
            if (bought) BalancyMarketEvents::SendProductPurchased(storeItem, PurchaseType::FREE, analyticInfo);
            Complete(onComplete, bought);
            return;
        }
        case Kind::Soft: {
            // Checked before either soft route, so a player who is short is answered without any
            // change to the inventory.
            if (!CanAfford(price)) {
                Complete(onComplete, false);
                return;
            }
            if (storeItem) {
                // The LiveOps store takes the price and grants; its answer is the result.
                const bool bought = LiveOpsStore::PurchaseWithSoft(storeItem).success;
                if (bought) BalancyMarketEvents::SendProductPurchased(storeItem, PurchaseType::SOFT, analyticInfo);
                Complete(onComplete, bought);
                return;
            }
            BalancyInventory* inventory = BalancyInventory::Exist() ? BalancyInventory::Instance() : nullptr;
            // CanAfford can pass without an inventory when the price holds only null entries, so
            // the pointer still needs this check.
            if (!inventory) {
                Complete(onComplete, false);
                return;
            }
            // CanAfford has already shown that each non-null entry is a VorlenItem the player has
            // enough of; the cast is repeated only to get the typed pointer.
            for (const auto& entry : price->Items()) {
                auto item = entry ? std::dynamic_pointer_cast<const Balancy::Models::VorlenItem>(entry->Item()) : nullptr;
                if (item) inventory->RemoveItems(item, entry->Count());
            }
            BalancyInventory::SaveProfileNow();
            BalancyMarketEvents::SendPricePaid(price, PurchaseType::SOFT, analyticInfo);
            Complete(onComplete, true);
            return;
        }
        case Kind::RealMoney: {
            BalancyMarket* market = BalancyMarket::Instance();
            // No market means no purchase can start, so the answer is given here instead of being
            // left to a callback.
            if (!market) {
                Complete(onComplete, false);
                return;
            }
            // KindOf returns RealMoney only when the price has a product, so no null check is
            // needed. The id is copied into a string that the callback can keep.
            const std::string productId = price->Product()->ProductId();
            market->PurchaseIAP(productId, [price, productId, analyticInfo, onComplete](const LiveOpsStore::Response& response) {
                // success decides the answer, not saved: a purchase that was granted but not yet
                // written still completes as true.
                if (response.success) {
                    BalancyMarketEvents::SendPricePaid(price, PurchaseType::IAP, analyticInfo);
                    SendIAPCompleted(productId);
                } else {
                    // Joins the code's name and the message, for example "NotLoaded:the
                    // inventories are not loaded".
                    SendIAPFailed(productId, LiveOpsStore::ErrorCodeName(response.error.code) + ":" + response.error.message);
                }
                Complete(onComplete, response.success);
            });
            return;
        }
        case Kind::NotPayable: break;
    }
    // Only a NotPayable price gets here. The other cases return after answering or after handing
    // the answer to a callback; a break in one of them would answer twice.
    Complete(onComplete, false);
}

void StoreItemExtensions::SendIAPCompleted(const std::string& productId) {
    // The currency and amount come from the market's product data. If the product is not known
    // there, the event still goes out with an empty currency and a price of 0.
    const AppStore::Product* product = BalancyMarket::Exist() ? BalancyMarket::Instance()->GetProduct(productId) : nullptr;
    BalancyMarketInterface::SendIAPCompletedEvents(productId, product ? product->metadata.isoCurrencyCode : "",
                                                   product ? static_cast<float>(product->metadata.localizedPrice) : 0.0f,
                                                   false, false);
}

void StoreItemExtensions::SendIAPFailed(const std::string& productId, const std::string& error) {
    const AppStore::Product* product = BalancyMarket::Exist() ? BalancyMarket::Instance()->GetProduct(productId) : nullptr;
    BalancyMarketInterface::SendIAPFailedEvents(productId, product ? product->metadata.isoCurrencyCode : "",
                                                product ? static_cast<float>(product->metadata.localizedPrice) : 0.0f,
                                                error);
}

// Null entries are skipped, so a price with no real entries is affordable even without an
// inventory. Any other entry needs a VorlenItem, an inventory and a sufficient count: holding 10
// covers a price of 10 but not 11.
bool StoreItemExtensions::CanAfford(const Price& price) {
    if (!price) return false;
    BalancyInventory* inventory = BalancyInventory::Exist() ? BalancyInventory::Instance() : nullptr;
    for (const auto& entry : price->Items()) {
        if (!entry) continue;
        auto item = std::dynamic_pointer_cast<const Balancy::Models::VorlenItem>(entry->Item());
        if (!item || !inventory || inventory->GetItemCount(item) < entry->Count()) return false;
    }
    return true;
}

bool StoreItemExtensions::CanAfford(const StoreItem& storeItem) { return storeItem && CanAfford(storeItem->Price()); }

// Looks at the first entry alone, and gives null when that entry is missing or its item is not a
// VorlenItem.
std::shared_ptr<const Balancy::Models::VorlenItem> StoreItemExtensions::FirstItem(const Price& price) {
    if (!price || price->Items().empty() || !price->Items().front()) return nullptr;
    return std::dynamic_pointer_cast<const Balancy::Models::VorlenItem>(price->Items().front()->Item());
}

// The item's type is not checked here, so this can return a count for an entry where FirstItem
// returns null.
int32_t StoreItemExtensions::FirstValue(const Price& price) {
    if (!price || price->Items().empty() || !price->Items().front()) return 0;
    return price->Items().front()->Count();
}
