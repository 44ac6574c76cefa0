#pragma once

#include <memory>

#include "core/progress/MarketInterface.h"

namespace VLGameCore::Bank {
class CurrencyInventory;
}

// The game's market plug-in. So far it supplies the server bank: a new
// LiveOps bank over the shared currency inventory. Purchases are not sold yet.
class BalancyMarketInterface : public ZUDiru::MarketInterface {
public:
    BalancyMarketInterface() = default;
    BalancyMarketInterface(const BalancyMarketInterface&) = default;

    ZUDiru::IMarket* GetMarketServer() override;
    std::unique_ptr<VLGameCore::Bank::BaseBank> GetServerBank() override;

    // The inventory the banks it makes run over: the player's currency inventory.
    static std::shared_ptr<VLGameCore::Bank::CurrencyInventory> SharedInventory();
    static void ResetForTests();
};
