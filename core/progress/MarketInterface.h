#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"

namespace VLGameCore::Bank {
class BaseBank;
}

namespace ZUDiru {

class MarketInterface;

// The store behind a market plug-in.
class IMarket {
public:
    virtual ~IMarket() = default;
    virtual void Initialise(MarketInterface& del) = 0;
    virtual void DoOnApplicationPause(bool isPaused) = 0;
};

// Plug-in point for a store: purchases, the server bank and the no-ads product.
// The base answers as a store that sells nothing; a purchase or restore that
// cannot happen reports its failure so no caller waits for an answer.
class MarketInterface : public engine::Behaviour {
public:
    enum class NoAdsType : int32_t {
        NO_ADS_BUTTON = 0,
        BANNER_CLOSE = 1,
    };

    virtual IMarket* GetMarketServer() = 0;
    // A new bank owned by the caller; none in the base.
    virtual std::unique_ptr<VLGameCore::Bank::BaseBank> GetServerBank();
    virtual bool HasPurchasedNoAds();
    virtual void BuyNoAds(NoAdsType type, std::function<void()> success, std::function<void()> failed);
    virtual void RestorePurchases(std::function<void()> success, std::function<void()> failed);
    virtual float GetPriceWithProductClientID(const std::string& productCode);
    virtual bool GetSubscriptionsEnabled();
    virtual bool GetSubscribed();
    virtual float GetNoAdsPrice();
    virtual bool CanShowBannerCloseButton();

protected:
    MarketInterface() = default;
    MarketInterface(const MarketInterface&) = default;
};

}  // namespace ZUDiru
