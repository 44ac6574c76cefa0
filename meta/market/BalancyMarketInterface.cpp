/*
 * Connects the game's market interface to the bank, the store catalogue, the purchase service and
 * analytics. Initialise only subscribes; the inventory and market singletons are first asked for
 * when the documents have loaded, so calls that may come earlier check Exist() and answer false or
 * failed. A no-ads purchase finds its product by client id and then follows the same payment path
 * as any other price. The analytics senders turn a finished real-money purchase into an event.
 */
#include "meta/market/BalancyMarketInterface.h"

#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/Umbrella.h"
#include "meta/bank/BalancyBank.h"
#include "meta/bank/BalancyInventory.h"
#include "meta/bank/CurrencyInventory.h"
#include "meta/bank/PlayerInventories.h"
#include "meta/market/BalancyMarket.h"
#include "meta/market/BalancyMarketEvents.h"
#include "meta/market/LiveOpsStore.h"
#include "meta/market/StoreItemExtensions.h"
#include "settings/liveops/DataEditor.h"
#include "settings/models/smartobjects/InAppProduct.h"
#include "settings/models/smartobjects/Price.h"
#include "settings/models/store/Product.h"
#include "settings/server/BalancyBootstrapEvents.h"

using ZUDiru::Debugging::Debugger;

namespace {

// Walks the whole product list on each call and returns the first match, or null. Null entries in
// the list are skipped.
std::shared_ptr<const Balancy::Models::Store::Product> StoreProduct(const std::string& clientId) {
    for (const auto& product : Balancy::DataEditor::Store::Products())
        if (product && product->ClientId() == clientId) return product;
    return nullptr;
}

void Call(const std::function<void()>& callback) {
    if (callback) callback();
}

}  // namespace

void BalancyMarketInterface::Initialise(ZUDiru::MarketInterface&) {
    // Dropping this object's earlier subscription first keeps a repeated Initialise from running
    // the handler twice.
    BalancyBootstrapEvents::DocumentsLoaded.UnsubscribeOwner(this);
    BalancyBootstrapEvents::DocumentsLoaded.Subscribe(
        [] {
            BalancyInventory::Instance();
            BalancyMarket::Instance();
        },
        this);
}

std::unique_ptr<VLGameCore::Bank::BaseBank> BalancyMarketInterface::GetServerBank() {
    // Each call makes a new bank, but they all run over the one currency inventory, so balances
    // are shared between them.
    return std::make_unique<VLGameCore::Bank::BalancyBank>(SharedInventory());
}

bool BalancyMarketInterface::HasPurchasedNoAds() {
    // Exist() is asked first, so before the inventory has started the answer is simply false.
    return BalancyInventory::Exist() && BalancyInventory::Instance()->HasPurchasedNoAds();
}

void BalancyMarketInterface::BuyNoAds(NoAdsType type, std::function<void()> success, std::function<void()> failed) {
    Debugger::Log("Initiating BuyNoAds", SharedSystems::MARKET);
    const auto product =
        StoreProduct(type == NoAdsType::BANNER_CLOSE ? BANNER_NO_ADS_CLIENT_ID : NO_ADS_CLIENT_ID);
    if (!product) {
        // Nothing to buy: the caller must not wait for an answer that never comes.
        Debugger::Warning("BuyNoAds: the store has no no-ads product", SharedSystems::MARKET);
        Call(failed);
        return;
    }
    const auto price = product->Price();
    const auto iap = price ? price->Product() : nullptr;
    // The product id is read for the log alone. A product without a price still goes on to
    // Purchase, which answers false, so failed is called.
    Debugger::Log("Found NoAds ID - " + (iap ? iap->ProductId() : std::string()), SharedSystems::MARKET);
    // The two callbacks are folded into the single paid-or-not answer. "undefined" is the ad
    // context, which matters only if the price is paid by video.
    StoreItemExtensions::Purchase(
        product,
        [success = std::move(success), failed = std::move(failed)](bool paid) {
            if (paid) {
                Debugger::Log("NoAds was successful purchased", SharedSystems::MARKET);
                Call(success);
            } else {
                Call(failed);
            }
        },
        "undefined", "");
}

void BalancyMarketInterface::RestorePurchases(std::function<void()> success, std::function<void()> failed) {
    if (!BalancyMarket::Exist()) {
        Debugger::Warning("RestorePurchases: the market has not started", SharedSystems::MARKET);
        Call(failed);
        return;
    }
    BalancyMarket::Instance()->RestorePurchases(
        [success = std::move(success), failed = std::move(failed)](bool restored) { Call(restored ? success : failed); });
}

bool BalancyMarketInterface::GetSubscriptionsEnabled() {
    Debugger::Log("Subscription disabled", SharedSystems::SUBSCRIPTIONS);
    return false;
}

// Uses the same lookup as BuyNoAds, so the button is offered only when its purchase would find a
// product.
bool BalancyMarketInterface::CanShowBannerCloseButton() { return StoreProduct(BANNER_NO_ADS_CLIENT_ID) != nullptr; }

bool BalancyMarketInterface::HasPurchasedProduct(const std::string& productId) {
    return LiveOpsStore::HasPayment(productId);
}

void BalancyMarketInterface::SendIAPCompletedEvents(const std::string& productCode, const std::string& currencyCode,
                                                    float price, bool isRestore, bool sandbox) {
    // Without an analytics service the event is dropped; the purchase itself is not affected.
    if (ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics())
        analytics->AddEvent(VLAnalytics::Analytics::IAPCompleteSchema(productCode, RECEIPT_NOT_VERIFIED, currencyCode,
                                                                      price, isRestore, sandbox));
}

void BalancyMarketInterface::SendIAPFailedEvents(const std::string& productCode, const std::string& currencyCode,
                                                 float price, const std::string& error) {
    if (ZUDiru::Umbrella::AnalyticsAccess* analytics = ZUDiru::Umbrella::Analytics())
        analytics->AddEvent(VLAnalytics::Analytics::IAPFailedSchema(productCode, error, currencyCode, price));
}

std::shared_ptr<VLGameCore::Bank::CurrencyInventory> BalancyMarketInterface::SharedInventory() {
    return VLGameCore::Bank::PlayerInventories::Currencies();
}

// Clears the inventories, the event hub and the watched-video counts together, so that one test's
// state does not reach the next.
void BalancyMarketInterface::ResetForTests() {
    VLGameCore::Bank::PlayerInventories::ResetForTests();
    BalancyMarketEvents::ResetForTests();
    LiveOpsStore::ResetForTests();
}
