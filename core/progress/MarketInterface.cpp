/*
 * Supplies the default answers a store plug-in inherits until it overrides them; GetMarketServer
 * has none and must be implemented.
 */
#include "core/progress/MarketInterface.h"

#include "core/progress/BaseBank.h"

namespace ZUDiru {

std::unique_ptr<VLGameCore::Bank::BaseBank> MarketInterface::GetServerBank() { return nullptr; }

bool MarketInterface::HasPurchasedNoAds() { return false; }

void MarketInterface::BuyNoAds(NoAdsType, std::function<void()>, std::function<void()> failed) {
    // The callback runs before this method returns. The check is needed because calling an empty
    // std::function throws.
    if (failed) failed();
}

void MarketInterface::RestorePurchases(std::function<void()>, std::function<void()> failed) {
    if (failed) failed();
}

float MarketInterface::GetPriceWithProductClientID(const std::string&) { return 0.0f; }

bool MarketInterface::GetSubscriptionsEnabled() { return false; }

bool MarketInterface::GetSubscribed() { return false; }

float MarketInterface::GetNoAdsPrice() { return 0.0f; }

bool MarketInterface::CanShowBannerCloseButton() { return false; }

}  // namespace ZUDiru
