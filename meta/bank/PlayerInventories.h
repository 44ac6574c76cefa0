#pragma once

#include <memory>

namespace VLGameCore::Bank {

class CurrencyInventory;

// The player's two LiveOps inventories, one of each per process: the
// currency inventory the LiveOps bank counts in, and the game-item inventory
// (boosters, the no-ads item). Both exist from first use, in memory, until
// the inventory service binds them to the player's profile.
class PlayerInventories {
public:
    PlayerInventories() = delete;

    static std::shared_ptr<CurrencyInventory> Currencies();
    static std::shared_ptr<CurrencyInventory> Items();

    // Fresh, empty inventories (tests).
    static void ResetForTests();
};

}  // namespace VLGameCore::Bank
