#pragma once

#include <functional>
#include <string>

#include "core/progress/MarketInterface.h"
#include "engine/scene/Handle.h"

namespace ZUDiru {

// Starts the store behind the market plug-in and forwards the market queries
// to the plug-in unchanged. Once the plug-in has gone it answers as a store
// that sells nothing: false, 0, and a purchase or restore fails at once.
class MarketManager {
public:
    void Initialise(engine::Handle<MarketInterface> marketInterface);

    bool HasPurchasedNoAds();
    void BuyNoAds(MarketInterface::NoAdsType type, std::function<void()> success, std::function<void()> failed);
    void RestorePurchases(std::function<void()> success, std::function<void()> failed);
    float GetPriceWithProductClientID(const std::string& productCode);
    bool GetSubscriptionsEnabled();
    bool GetSubscribed();
    float GetNoAdsPrice();
    bool CanShowBannerCloseButton();
    // To the store.
    void DoOnApplicationPause(bool paused);

private:
    IMarket* LiveMarket() const { return m_marketInterface ? m_market : nullptr; }

    IMarket* m_market = nullptr;  // owned by the plug-in
    engine::Handle<MarketInterface> m_marketInterface;
};

}  // namespace ZUDiru
