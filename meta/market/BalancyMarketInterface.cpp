#include "meta/market/BalancyMarketInterface.h"

#include "meta/bank/BalancyBank.h"
#include "meta/bank/BalancyInventory.h"
#include "meta/bank/CurrencyInventory.h"
#include "meta/bank/PlayerInventories.h"
#include "settings/server/BalancyBootstrapEvents.h"

namespace {

// The store behind the plug-in: nothing to sell yet, nothing to pause. The
// player's inventory service starts with the LiveOps documents.
class NoMarket : public ZUDiru::IMarket {
public:
    void Initialise(ZUDiru::MarketInterface&) override {
        BalancyBootstrapEvents::DocumentsLoaded.UnsubscribeOwner(this);
        BalancyBootstrapEvents::DocumentsLoaded.Subscribe([] { BalancyInventory::Instance(); }, this);
    }
    void DoOnApplicationPause(bool) override {}
};

}  // namespace

ZUDiru::IMarket* BalancyMarketInterface::GetMarketServer() {
    static NoMarket market;
    return &market;
}

std::unique_ptr<VLGameCore::Bank::BaseBank> BalancyMarketInterface::GetServerBank() {
    return std::make_unique<VLGameCore::Bank::BalancyBank>(SharedInventory());
}

std::shared_ptr<VLGameCore::Bank::CurrencyInventory> BalancyMarketInterface::SharedInventory() {
    return VLGameCore::Bank::PlayerInventories::Currencies();
}

void BalancyMarketInterface::ResetForTests() { VLGameCore::Bank::PlayerInventories::ResetForTests(); }
