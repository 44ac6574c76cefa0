#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/utils/objects/MonoSingleton.h"
#include "engine/scene/Handle.h"

namespace Balancy::Models::SmartObjects {
class ItemWithAmount;
}

class ChestRewardVisualHandler;

// Hands out the reward chests in the remote reward order: the next chest's
// items open in the chest pop-up, and once its sequence is complete they are
// paid and the chest counter ("REWARD_CLAIMED", the next chest's index)
// advances and is saved.
//
// The payment is a one-time grant keyed by the chest's index, written with
// the items into the player's profile before the counter moves on; a process
// killed in between finds the chest paid on the next start and only moves the
// counter on (SettleClaimedChests), so each chest pays exactly once.
class ChestRewardManager : public ZUDiru::Utils::MonoSingleton<ChestRewardManager> {
public:
    using Entries = std::vector<std::shared_ptr<const Balancy::Models::SmartObjects::ItemWithAmount>>;

    static constexpr const char* TypeName = "ChestRewardManager";
    static constexpr const char* GRANT_PREFIX = "reward_chest_";

    void SetVisualHandler(engine::Handle<ChestRewardVisualHandler> handler) { m_visualHandler = handler; }
    engine::Handle<ChestRewardVisualHandler> VisualHandler() const { return m_visualHandler; }

    // Opens the next chest (bound to a control). A press while chests are
    // still opening queues the chest after them.
    void GiveRewards();
    // Pays the chest once and moves the counter past it, saved at once.
    void CompleteReward(int32_t chestIndex, const Entries& items);

    // The saved number of chests claimed.
    static int32_t ClaimedChests();
    static std::string GrantKey(int32_t chestIndex);
    // Moves the counter past chests found paid (a restart after the payment).
    static void SettleClaimedChests();

    int32_t ChestsOpening() const { return m_chestsOpening; }

protected:
    // Without a handler set in the scene the manager shows its chests with its own.
    void Init() override;

private:
    engine::Handle<ChestRewardVisualHandler> m_visualHandler;
    // Chests handed to the visual handler and not yet complete.
    int32_t m_chestsOpening = 0;
};
