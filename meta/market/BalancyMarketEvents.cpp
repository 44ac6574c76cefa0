/*
 * Gives the static purchase events their storage and clears them together, so that handlers
 * subscribed in one test don't fire in the next.
 */
#include "meta/market/BalancyMarketEvents.h"

engine::Event<const BalancyMarketEvents::StoreItem&, BalancyMarketEvents::PurchaseType, const std::string&>
    BalancyMarketEvents::OnProductPurchased;
engine::Event<const BalancyMarketEvents::Price&, BalancyMarketEvents::PurchaseType, const std::string&>
    BalancyMarketEvents::OnPricePaid;
engine::Event<const std::string&> BalancyMarketEvents::PurchaseAttempted;

void BalancyMarketEvents::ResetForTests() {
    OnProductPurchased.Clear();
    OnPricePaid.Clear();
    PurchaseAttempted.Clear();
}
