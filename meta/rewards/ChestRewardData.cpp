/*
 * Maps an ever-growing chest index onto the finite remote reward order and fetches the reward
 * there. GetItems goes through GetReward, which goes through WrapIndex, and a missing order or
 * chest comes back as null or an empty list.
 */
#include "meta/rewards/ChestRewardData.h"

#include <algorithm>

#include "settings/liveops/DataEditor.h"
#include "settings/models/reward/RewardOrder.h"
#include "settings/models/smartobjects/Reward.h"

int32_t ChestRewardData::WrapIndex(int32_t desiredIndex, int32_t loopLastX, int32_t count) {
    // A negative index falls back to the first chest, or to -1 when the list is empty.
    if (count <= 0 || desiredIndex < 0) return count > 0 && desiredIndex < 0 ? 0 : -1;
    if (desiredIndex < count) return desiredIndex;
    const int32_t loop = std::min(loopLastX, count);
    if (loop <= 0) return -1;
    // With 10 chests and the last 3 looping, index 10 gives 7, 12 gives 9 and 13 gives 7 again.
    // Capping the loop at count keeps the result from going negative.
    return count - loop + (desiredIndex - count) % loop;
}

int32_t ChestRewardData::WrapIndex(int32_t desiredIndex, int32_t loopLastX) {
    const auto order = Balancy::DataEditor::VLReward::RewardOrder();
    const int32_t count = order ? static_cast<int32_t>(order->OrderList().size()) : 0;
    return WrapIndex(desiredIndex, loopLastX, count);
}

std::shared_ptr<const Balancy::Models::SmartObjects::Reward> ChestRewardData::GetReward(int32_t chestIndex) {
    const auto order = Balancy::DataEditor::VLReward::RewardOrder();
    if (!order) return nullptr;
    const int32_t index = WrapIndex(chestIndex, order->LoopLastX(), static_cast<int32_t>(order->OrderList().size()));
    if (index < 0) return nullptr;
    return order->OrderList()[static_cast<size_t>(index)];
}

ChestRewardData::Entries ChestRewardData::GetItems(int32_t chestIndex) {
    const auto reward = GetReward(chestIndex);
    if (!reward) return {};
    return reward->Items();
}
