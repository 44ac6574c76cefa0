/*
 * Forwards item operations to one of two services, looked up on every call: counts and rewards go
 * to the inventory, spending and earning to the bank. When the service or the item is absent,
 * queries answer zero or false and changes do nothing, so callers need no checks of their own.
 */
#include "meta/bank/VorlenItemExtensions.h"

#include "core/progress/BaseBank.h"
#include "meta/bank/BalancyInventory.h"
#include "meta/bank/GameBank.h"
#include "settings/models/VorlenItem.h"
#include "settings/models/smartobjects/Reward.h"

namespace VLGameCore {

namespace {
BalancyInventory* Inventory() { return BalancyInventory::Instance(); }
}  // namespace

int32_t VorlenItemExtensions::Count(const Item& item) {
    BalancyInventory* inventory = Inventory();
    return inventory ? inventory->GetItemCount(item) : 0;
}

void VorlenItemExtensions::Add(const Item& item, int32_t count) {
    if (BalancyInventory* inventory = Inventory()) inventory->AddItems(item, count);
}

void VorlenItemExtensions::Remove(const Item& item, int32_t count) {
    // The lowest 32-bit value has no positive counterpart, so it is clamped before the negation
    // below. Other negative counts turn into additions: removing -3 adds 3.
    if (count == INT32_MIN) count = INT32_MAX;
    if (BalancyInventory* inventory = Inventory()) inventory->AddItems(item, -count);
}

bool VorlenItemExtensions::CanAfford(const Item& currency, int64_t cost) {
    Bank::BaseBank* bank = GameBank::Bank();
    return currency && bank && bank->CanAfford(cost, currency->ClientID());
}

bool VorlenItemExtensions::Purchase(const Item& currency, int64_t cost) {
    Bank::BaseBank* bank = GameBank::Bank();
    return currency && bank && bank->Purchase(cost, currency->ClientID(), currency->ClientID());
}

void VorlenItemExtensions::AddCurrency(const Item& currency, int64_t value) {
    Bank::BaseBank* bank = GameBank::Bank();
    if (currency && bank) bank->AddMoney(value, currency->ClientID(), "collect", currency->ClientID());
}

}  // namespace VLGameCore

int32_t RewardExtensions::GetValue(const Balancy::Models::SmartObjects::Reward* reward, const std::string& clientId) {
    if (!reward) return 0;
    for (const auto& entry : reward->Items()) {
        if (!entry) continue;
        auto item = std::dynamic_pointer_cast<const Balancy::Models::VorlenItem>(entry->Item());
        // Stops at the first match: entries of 50 and 20 for the same id answer 50, while Give
        // adds both.
        if (item && item->ClientID() == clientId) return entry->Count();
    }
    return 0;
}

void RewardExtensions::Give(const Balancy::Models::SmartObjects::Reward* reward) {
    if (!reward) return;
    BalancyInventory* inventory = BalancyInventory::Instance();
    if (!inventory) return;
    for (const auto& entry : reward->Items()) {
        if (!entry) continue;
        // A reward entry may hold an item of another type; the cast then gives null and the entry
        // is skipped.
        auto item = std::dynamic_pointer_cast<const Balancy::Models::VorlenItem>(entry->Item());
        if (item) inventory->AddItems(item, entry->Count());
    }
}

int32_t BalancyExtensions::GetCount(const std::shared_ptr<const Balancy::Models::VorlenItem>& item) {
    if (!item) return 0;
    BalancyInventory* inventory = BalancyInventory::Instance();
    return inventory ? inventory->GetItemCount(item) : 0;
}
