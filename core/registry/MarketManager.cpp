/*
 * Passes market calls on to a plug-in held by handle and stops exceptions at this boundary.
 * Initialise has to come first: it fetches the store from the plug-in, keeps both and starts the
 * store. Queries, purchases and restores then resolve the handle on each call and go to the
 * plug-in, while a pause goes to the store itself. If a query finds no plug-in or throws, the
 * caller gets a neutral value.
 */
#include "core/registry/MarketManager.h"

#include <exception>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"

namespace ZUDiru {

using Debugging::Debugger;

namespace {

// Runs call and returns its result, or logs the exception under the name in what and returns
// neutral. Result is deduced from neutral, so the type must fit the answer: 0.0f for a price,
// false for a flag. Calls without an answer pass a dummy 0, and their lambdas return 0 to match.
template <class Result, class Call>
Result Guarded(const char* what, Result neutral, Call&& call) {
    try {
        return call();
    } catch (const std::exception& e) {
        Debugger::Warning(std::string("MarketManager: ") + what + " failed: " + e.what(), SharedSystems::MARKET);
    } catch (...) {
        Debugger::Warning(std::string("MarketManager: ") + what + " failed", SharedSystems::MARKET);
    }
    return neutral;
}

// An empty callback is skipped, and one that throws is logged instead of unwinding into the code
// that asked for the purchase.
void Fail(const std::function<void()>& failed) {
    Guarded("a failure callback", 0, [&] {
        if (failed) failed();
        return 0;
    });
}

}  // namespace

void MarketManager::Initialise(engine::Handle<MarketInterface> marketInterface) {
    MarketInterface* plugin = marketInterface.get();
    if (!plugin) return;
    // The type is spelled out because a bare nullptr would make Result std::nullptr_t, which
    // cannot hold the returned store.
    m_market = Guarded<IMarket*>("GetMarketServer()", nullptr, [&] { return plugin->GetMarketServer(); });
    // Kept even when there is no store, so queries still reach the plug-in. The raw plugin pointer
    // was taken before this move and stays usable below.
    m_marketInterface = std::move(marketInterface);
    if (!m_market) {
        Debugger::Error("MarketManager: the market interface has no market server");
        return;
    }
    Guarded("Initialise()", 0, [&] {
        m_market->Initialise(*plugin);
        return 0;
    });
}

bool MarketManager::HasPurchasedNoAds() {
    MarketInterface* plugin = m_marketInterface.get();
    return plugin && Guarded("HasPurchasedNoAds()", false, [&] { return plugin->HasPurchasedNoAds(); });
}

void MarketManager::BuyNoAds(MarketInterface::NoAdsType type, std::function<void()> success,
                             std::function<void()> failed) {
    MarketInterface* plugin = m_marketInterface.get();
    if (!plugin) {
        Fail(failed);
        return;
    }
    Guarded("BuyNoAds()", 0, [&] {
        plugin->BuyNoAds(type, std::move(success), std::move(failed));
        return 0;
    });
}

void MarketManager::RestorePurchases(std::function<void()> success, std::function<void()> failed) {
    MarketInterface* plugin = m_marketInterface.get();
    if (!plugin) {
        Fail(failed);
        return;
    }
    Guarded("RestorePurchases()", 0, [&] {
        plugin->RestorePurchases(std::move(success), std::move(failed));
        return 0;
    });
}

float MarketManager::GetPriceWithProductClientID(const std::string& productCode) {
    MarketInterface* plugin = m_marketInterface.get();
    if (!plugin) return 0.0f;
    return Guarded("GetPriceWithProductClientID()", 0.0f,
                   [&] { return plugin->GetPriceWithProductClientID(productCode); });
}

bool MarketManager::GetSubscriptionsEnabled() {
    MarketInterface* plugin = m_marketInterface.get();
    return plugin && Guarded("GetSubscriptionsEnabled()", false, [&] { return plugin->GetSubscriptionsEnabled(); });
}

bool MarketManager::GetSubscribed() {
    MarketInterface* plugin = m_marketInterface.get();
    return plugin && Guarded("GetSubscribed()", false, [&] { return plugin->GetSubscribed(); });
}

float MarketManager::GetNoAdsPrice() {
    MarketInterface* plugin = m_marketInterface.get();
    if (!plugin) return 0.0f;
    return Guarded("GetNoAdsPrice()", 0.0f, [&] { return plugin->GetNoAdsPrice(); });
}

bool MarketManager::CanShowBannerCloseButton() {
    MarketInterface* plugin = m_marketInterface.get();
    return plugin &&
           Guarded("CanShowBannerCloseButton()", false, [&] { return plugin->CanShowBannerCloseButton(); });
}

void MarketManager::DoOnApplicationPause(bool paused) {
    // LiveMarket tests the handle first, since the stored pointer must not be used once its owner
    // has gone.
    IMarket* market = LiveMarket();
    if (!market) return;
    Guarded("DoOnApplicationPause()", 0, [&] {
        market->DoOnApplicationPause(paused);
        return 0;
    });
}

}  // namespace ZUDiru
