/*
 * Collects promised rewards in one process-wide table and turns them into inventory payments or
 * JSON. StoreReward adds to the table, AwardStoredRewards empties and pays it, and
 * AwardRewardsList pays a caller's own list without using the table. Both payment paths first
 * build a complete list of scaled amounts, then hand it over whole under a grant key or add it
 * item by item. For reporting, the table is copied to client ids, scaled if wanted, and encoded.
 */
#include "meta/rewards/RewardManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/debug/Debugger.h"
#include "core/json/JsonSerializer.h"
#include "core/json/JsonValue.h"
#include "meta/bank/BalancyInventory.h"
#include "settings/models/VorlenItem.h"
#include "settings/models/smartobjects/ItemWithAmount.h"

using ZUDiru::Debugging::Debugger;

namespace {

RewardManager::Table& Stored() {
    // Built on first use, so code that runs during static initialisation can already store
    // rewards.
    static RewardManager::Table table;
    return table;
}

BalancyInventory* Inventory() {
    BalancyInventory* inventory = BalancyInventory::Instance();
    if (!inventory) Debugger::Error("RewardManager: no inventory to pay into");
    return inventory;
}

}  // namespace

// Adds to what is already held for the item, and a negative amount lowers it; an entry that
// reaches 0 stays in the table. A null item is ignored.
void RewardManager::StoreReward(const Item& item, int32_t amount) {
    if (!item) return;
    Table& table = Stored();
    auto found = table.find(item);
    // Summed in 64 bits so it can't overflow before the clamp: 2147483000 + 1000 is held at
    // 2147483647.
    const int64_t sum = static_cast<int64_t>(found == table.end() ? 0 : found->second) + amount;
    const int64_t held = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    table.insert_or_assign(item, static_cast<int32_t>(held));
}

RewardManager::Table& RewardManager::GetStoredRewards() { return Stored(); }

void RewardManager::ClearStoredRewards() { Stored().clear(); }

// With halves going to even, 25 x 1.5 = 37.5 gives 38, while 5 x 0.5 = 2.5 gives 2. An infinite or
// NaN product gives 0.
int32_t RewardManager::MultiplyAmount(int32_t amount, float multiplier) {
    const float product = static_cast<float>(amount) * multiplier;
    if (!std::isfinite(product)) return 0;
    // nearbyint rounds halves to even in the default rounding mode.
    const double rounded = std::nearbyint(static_cast<double>(product));
    // Both limits are tested before the cast, because converting an out-of-range double to int32_t
    // is undefined.
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

void RewardManager::AwardStoredRewards(float multiplier, const std::string& grantKey) {
    // Emptied first: a payment that reaches back here finds nothing left to pay.
    Table table = std::move(Stored());
    // A moved-from table may still hold entries, so it is cleared explicitly.
    Stored().clear();
    BalancyInventory* inventory = Inventory();
    if (!inventory) return;
    BalancyInventory::Entries entries;
    for (const auto& [item, amount] : table) entries.emplace_back(item, MultiplyAmount(amount, multiplier));
    if (!grantKey.empty()) {
        inventory->GrantOnce(grantKey, entries);
        return;
    }
    for (const auto& [item, amount] : entries) inventory->AddItems(item, amount);
}

bool RewardManager::AwardRewardsList(const Entries& list, int32_t multiplier, const std::string& grantKey) {
    BalancyInventory* inventory = Inventory();
    if (!inventory) return false;
    BalancyInventory::Entries entries;
    for (const auto& entry : list) {
        if (!entry) continue;
        // Only entries whose item is a VorlenItem can be paid; others are logged and skipped, and
        // the rest of the list still goes through.
        auto item = std::dynamic_pointer_cast<const Balancy::Models::VorlenItem>(entry->Item());
        if (!item) {
            Debugger::Warning("RewardManager: a reward entry's item " + entry->ItemId() + " is not a game item; skipped");
            continue;
        }
        const int64_t count = static_cast<int64_t>(entry->Count()) * multiplier;
        entries.emplace_back(item, static_cast<int32_t>(std::clamp<int64_t>(count, std::numeric_limits<int32_t>::min(),
                                                                             std::numeric_limits<int32_t>::max())));
    }
    if (!grantKey.empty()) return inventory->GrantOnce(grantKey, entries);
    for (const auto& [item, amount] : entries) inventory->AddItems(item, amount);
    return true;
}

RewardManager::ClientIdTable RewardManager::GetRewardsByClientId() {
    ClientIdTable table;
    for (const auto& [item, amount] : Stored()) {
        if (item) table.insert_or_assign(item->ClientID(), amount);
    }
    return table;
}

// Each amount is rounded on its own, so the sum can differ from the scaled sum: two entries of 5
// at 1.5 give 8 + 8 = 16, not 15.
RewardManager::ClientIdTable RewardManager::Multiplied(const ClientIdTable& kept, float multiplier) {
    ClientIdTable result;
    for (const auto& [id, amount] : kept) result.insert_or_assign(id, MultiplyAmount(amount, multiplier));
    return result;
}

std::string RewardManager::ToJson(const ClientIdTable& table) {
    ZUDiru::Utils::JsonTable json;
    for (const auto& [id, amount] : table) json.insert_or_assign(id, ZUDiru::Utils::JsonValue(amount));
    return ZUDiru::Utils::JsonSerializer::JsonEncode(ZUDiru::Utils::JsonValue(std::move(json))).value_or("{}");
}

std::string RewardManager::GetRewardsAsJsonString() { return ToJson(GetRewardsByClientId()); }
