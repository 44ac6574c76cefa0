#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/json/OrderedMap.h"

namespace Balancy::Models {
class VorlenItem;
}
namespace Balancy::Models::SmartObjects {
class ItemWithAmount;
}

// The pending rewards: item amounts a screen has promised, kept for the life
// of the process (not saved), read out as JSON for analytics and paid into
// the player's LiveOps inventories times a multiplier. Entries keep the order
// of first insertion. Main thread only.
class RewardManager {
public:
    using Item = std::shared_ptr<const Balancy::Models::VorlenItem>;
    using Table = ZUDiru::Utils::OrderedMap<Item, int32_t>;
    // Amounts by client id: what analytics reports.
    using ClientIdTable = ZUDiru::Utils::OrderedMap<std::string, int32_t>;
    using Entries = std::vector<std::shared_ptr<const Balancy::Models::SmartObjects::ItemWithAmount>>;

    RewardManager() = delete;

    static void StoreReward(const Item& item, int32_t amount);
    // The table itself (live).
    static Table& GetStoredRewards();
    // {"coin":50}; {} when empty.
    static std::string GetRewardsAsJsonString();
    static void ClearStoredRewards();
    // Pays every entry times the multiplier (rounded half to even), then empties
    // the table. With a grant key the payment happens once per key, also across
    // a restart (see BalancyInventory::GrantOnce).
    static void AwardStoredRewards(float multiplier, const std::string& grantKey = "");
    // Pays count times the multiplier of every entry's item; the table is not
    // touched. With a grant key, once per key; false when it was paid before.
    static bool AwardRewardsList(const Entries& entries, int32_t multiplier, const std::string& grantKey = "");

    // amount x multiplier rounded to the nearest integer, halves to even,
    // held within the 32-bit range.
    static int32_t MultiplyAmount(int32_t amount, float multiplier);
    // A copy of the pending amounts by client id (a view's kept table).
    static ClientIdTable GetRewardsByClientId();
    // A new table: every amount of the kept one times the multiplier. The kept
    // table is never changed, so reporting twice gives the same amounts.
    static ClientIdTable Multiplied(const ClientIdTable& kept, float multiplier);
    static std::string ToJson(const ClientIdTable& table);
};
