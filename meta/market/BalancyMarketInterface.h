#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/progress/MarketInterface.h"

namespace VLGameCore::Bank {
class CurrencyInventory;
}

// The game's market plug-in and the market object behind it: the server bank
// over the shared currency inventory, the no-ads item and its purchase,
// restores and the real-money analytics. The inventory and the purchase
// service start with the LiveOps documents.
class BalancyMarketInterface : public ZUDiru::MarketInterface, public ZUDiru::IMarket {
public:
    static constexpr const char* NO_ADS_CLIENT_ID = "no_ads";
    static constexpr const char* BANNER_NO_ADS_CLIENT_ID = "no_ads_banner";
    // The store platform's receipts are not checked with a server here: the
    // events say so.
    static constexpr bool RECEIPT_NOT_VERIFIED = true;

    BalancyMarketInterface() = default;
    BalancyMarketInterface(const BalancyMarketInterface& other)
        : ZUDiru::MarketInterface(other), ZUDiru::IMarket(other) {}

    // MarketInterface
    ZUDiru::IMarket* GetMarketServer() override { return this; }
    std::unique_ptr<VLGameCore::Bank::BaseBank> GetServerBank() override;
    bool HasPurchasedNoAds() override;
    // Without the product in the store the failure is called.
    void BuyNoAds(NoAdsType type, std::function<void()> success, std::function<void()> failed) override;
    void RestorePurchases(std::function<void()> success, std::function<void()> failed) override;
    bool GetSubscriptionsEnabled() override;
    bool GetSubscribed() override { return false; }
    bool CanShowBannerCloseButton() override;

    // IMarket
    void Initialise(ZUDiru::MarketInterface& del) override;
    void DoOnApplicationPause(bool) override {}

    static bool HasPurchasedProduct(const std::string& productId);
    static void SendIAPCompletedEvents(const std::string& productCode, const std::string& currencyCode, float price,
                                       bool isRestore, bool sandbox);
    static void SendIAPFailedEvents(const std::string& productCode, const std::string& currencyCode, float price,
                                    const std::string& error);

    // The inventory the banks it makes run over: the player's currency inventory.
    static std::shared_ptr<VLGameCore::Bank::CurrencyInventory> SharedInventory();
    static void ResetForTests();
};
