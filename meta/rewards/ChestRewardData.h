#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Balancy::Models::SmartObjects {
class Reward;
class ItemWithAmount;
}  // namespace Balancy::Models::SmartObjects

// The chests in the remote reward order. Past the end of the list the last
// LoopLastX chests repeat.
class ChestRewardData {
public:
    using Entries = std::vector<std::shared_ptr<const Balancy::Models::SmartObjects::ItemWithAmount>>;

    ChestRewardData() = delete;

    // The index into a list of n chests; -1 when no chest is defined there
    // (an empty list, or past the end with nothing looping).
    static int32_t WrapIndex(int32_t desiredIndex, int32_t loopLastX, int32_t count);
    // With the remote order's length.
    static int32_t WrapIndex(int32_t desiredIndex, int32_t loopLastX);
    // Null when the order holds no chest for that index.
    static std::shared_ptr<const Balancy::Models::SmartObjects::Reward> GetReward(int32_t chestIndex);
    // Empty when there is no chest.
    static Entries GetItems(int32_t chestIndex);
};
