#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/json/OrderedMap.h"
#include "core/progress/BaseBank.h"

namespace Balancy::Models {
class VorlenItem;
}

namespace VLGameCore::Bank {

class CurrencyInventory;

// The bank over the LiveOps currency inventory. Currencies are known by
// client id once the splash has completed (the schema's currency list);
// until then, and for unknown ids, fetch answers -1, can-afford and purchase
// false, and changes do nothing. An empty id means the game's reward
// currency. Every change is announced once on the money-changed event, also
// changes other code makes on the inventory. Counts are 32-bit: amounts that
// do not fit are clamped at the limit (with a warning), never cut to their
// low bits; negative amounts are refused.
class BalancyBank : public BaseBank {
public:
    using Item = std::shared_ptr<const Balancy::Models::VorlenItem>;

    // Without an inventory the bank makes its own.
    explicit BalancyBank(std::shared_ptr<CurrencyInventory> inventory = nullptr);
    ~BalancyBank() override;

    void AddMoney(int64_t money, const std::string& context, const std::string& rewardType,
                  const std::string& currencyID) override;
    void OverrideMoney(int64_t money, const std::string& currencyId) override;
    bool Purchase(int64_t cost, const std::string& description, const std::string& currencyID) override;
    int64_t FetchCurrentMoney(const std::string& currencyID) override;
    void InitialiseBank(IDelegate* del) override;
    void Dispose() override;
    bool CanAfford(int64_t cost, const std::string& currencyID) override;

    void AddMoney(int64_t money, const Item& currency, const std::string& context, const std::string& rewardType);
    void OverrideMoney(int64_t money, const Item& currency);
    bool Purchase(int64_t cost, const Item& currency, const std::string& description);
    int64_t FetchCurrentMoney(const Item& currency);
    bool CanAfford(int64_t cost, const Item& currency);

    // The model of a currency id (empty: the reward currency); null when unmapped.
    Item GetCurrencyModel(const std::string& currencyID);
    CurrencyInventory& Inventory() { return *m_inventory; }

    // Maps the schema's currencies (run on the splash-completed event).
    void OnSplashCompleted();

private:
    bool IsMapped(const Item& currency) const;
    void OnInventoryChanged(const Item& item, int32_t count);

    std::shared_ptr<CurrencyInventory> m_inventory;
    ZUDiru::Utils::OrderedMap<std::string, std::string> m_currencyIds;
    // Set while the bank changes the inventory itself: its own report is the one event.
    bool m_changing = false;
    bool m_inventorySubscribed = false;
};

}  // namespace VLGameCore::Bank
