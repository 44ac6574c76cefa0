#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Balancy::Models {
class VorlenItem;
}
namespace Balancy::Models::SmartObjects {
class Reward;
}

namespace VLGameCore {

// Small operations on the game's item models: counts and changes through the
// inventory, currency spending and earning through the bank.
class VorlenItemExtensions {
public:
    using Item = std::shared_ptr<const Balancy::Models::VorlenItem>;
    VorlenItemExtensions() = delete;

    static int32_t Count(const Item& item);
    static void Add(const Item& item, int32_t count);
    // No check of the owned amount (the count never goes below 0).
    static void Remove(const Item& item, int32_t count);
    static bool CanAfford(const Item& currency, int64_t cost);
    static bool Purchase(const Item& currency, int64_t cost);
    // Through the bank, with the reward type "collect".
    static void AddCurrency(const Item& currency, int64_t value);
};

}  // namespace VLGameCore

// Operations on a LiveOps reward (a list of item amounts).
class RewardExtensions {
public:
    RewardExtensions() = delete;
    // The amount of the first entry whose item has that client id; 0 otherwise.
    static int32_t GetValue(const Balancy::Models::SmartObjects::Reward* reward, const std::string& clientId);
    // Adds every entry's amount of its item to the player's inventories.
    static void Give(const Balancy::Models::SmartObjects::Reward* reward);
};

// Counts of items for views (0 for none).
class BalancyExtensions {
public:
    BalancyExtensions() = delete;
    static int32_t GetCount(const std::shared_ptr<const Balancy::Models::VorlenItem>& item);
};
