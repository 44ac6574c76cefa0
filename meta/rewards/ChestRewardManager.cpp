/*
 * Works out which chest is next, passes its items to the visual handler and pays them when the
 * handler calls back. The next index is the saved counter plus the chests still opening, so both
 * must change together. Payment goes through a grant key built from the index, and that key lets
 * the counter catch up after an interrupted save.
 */
#include "meta/rewards/ChestRewardManager.h"

#include <algorithm>

#include "core/debug/Debugger.h"
#include "core/save/buckets/game/BucketReward.h"
#include "meta/bank/BalancyInventory.h"
#include "meta/rewards/ChestRewardData.h"
#include "meta/rewards/ChestRewardVisualHandler.h"
#include "meta/rewards/RewardManager.h"
#include "presentation/vorlen/Vorlen.h"

using ZUDiru::Debugging::Debugger;

void ChestRewardManager::Init() {
    if (!m_visualHandler) m_visualHandler = gameObject()->AddComponent<ChestRewardVisualHandler>();
}

int32_t ChestRewardManager::ClaimedChests() { return std::max(0, Vorlen::GetInt(BucketReward::REWARD_CLAIMED, 0)); }

std::string ChestRewardManager::GrantKey(int32_t chestIndex) { return GRANT_PREFIX + std::to_string(chestIndex); }

// Walks up from the saved counter until it meets an index without a grant. Without an inventory
// the counter stays as it is.
void ChestRewardManager::SettleClaimedChests() {
    BalancyInventory* inventory = BalancyInventory::Exist() ? BalancyInventory::Instance() : nullptr;
    if (!inventory) return;
    int32_t claimed = ClaimedChests();
    const int32_t before = claimed;
    while (inventory->WasGranted(GrantKey(claimed))) ++claimed;
    if (claimed == before) return;
    Debugger::Log("Reward chests " + std::to_string(before) + " to " + std::to_string(claimed - 1) +
                  " were paid before the counter was saved; the counter moves on");
    Vorlen::SetInt(BucketReward::REWARD_CLAIMED, claimed);
    Vorlen::Save();
}

void ChestRewardManager::GiveRewards() {
    SettleClaimedChests();
    // With 4 chests claimed and 2 still opening, the next press takes index 6.
    const int32_t chestIndex = ClaimedChests() + m_chestsOpening;
    Entries items = ChestRewardData::GetItems(chestIndex);
    if (items.empty()) {
        Debugger::Warning("There is no reward chest for index " + std::to_string(chestIndex));
        return;
    }
    // Counted before the handler is called, because a pop-up that cannot be shown makes it run
    // done inside OpenChest.
    ++m_chestsOpening;
    engine::Handle<ChestRewardManager> self(this);
    // Holds the index and items by value, so the chest pays what was shown even if the remote
    // order changes meanwhile.
    auto done = [self, chestIndex, items] {
        if (ChestRewardManager* manager = self.get()) {
            manager->m_chestsOpening = std::max(0, manager->m_chestsOpening - 1);
            manager->CompleteReward(chestIndex, items);
        } else {
            // The manager went with its scene: the chest is still the player's.
            RewardManager::AwardRewardsList(items, 1, GrantKey(chestIndex));
        }
    };
    if (ChestRewardVisualHandler* handler = m_visualHandler.get()) {
        handler->OpenChest(items, done);
        return;
    }
    Debugger::Warning("ChestRewardManager: no chest visual handler; the chest is paid at once");
    done();
}

void ChestRewardManager::CompleteReward(int32_t chestIndex, const Entries& items) {
    // The items and the chest's key are written first; the counter follows.
    RewardManager::AwardRewardsList(items, 1, GrantKey(chestIndex));
    BalancyInventory::SaveProfileNow();
    // The maximum keeps the counter from moving back: with 5 saved, completing chest 3 leaves 5.
    Vorlen::SetInt(BucketReward::REWARD_CLAIMED, std::max(ClaimedChests(), chestIndex + 1));
    Vorlen::Save();
}
