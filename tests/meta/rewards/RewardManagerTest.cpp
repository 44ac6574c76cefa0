/*
 * Stores rewards in a static pending table, then reads them back as JSON or pays them into the
 * inventory, and checks how a chest index past the end of its list wraps. Payout tests compare
 * inventory counts before and after an award, so they cover the multiplier, the rounding and the
 * emptying of the table together. Because the table is static, the fixture clears it before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "meta/bank/BalancyInventory.h"
#include "meta/rewards/ChestRewardData.h"
#include "meta/rewards/RewardManager.h"
#include "settings/liveops/DataEditor.h"
#include "settings/models/VorlenItem.h"
#include "tests/meta/MetaLiveOpsKit.h"

namespace {

class RewardManagerTest : public metatest::MetaLiveOpsTest {
protected:
    void SetUp() override {
        MetaLiveOpsTest::SetUp();
        RewardManager::ClearStoredRewards();
        coin = inventory->GetItemModel("coin");
        paint = inventory->GetItemModel("paint_point");
    }
    void TearDown() override {
        RewardManager::ClearStoredRewards();
        MetaLiveOpsTest::TearDown();
    }
    RewardManager::Item coin;
    RewardManager::Item paint;
};

TEST_F(RewardManagerTest, StoringSumsPerItemInFirstInsertionOrder) {
    EXPECT_EQ(RewardManager::GetRewardsAsJsonString(), "{}");
    RewardManager::StoreReward(paint, 3);
    RewardManager::StoreReward(coin, 20);
    // The second paint amount joins the first, 3 + 4 = 7, and the entry keeps its place ahead of
    // coin.
    RewardManager::StoreReward(paint, 4);
    EXPECT_EQ(RewardManager::GetRewardsAsJsonString(), R"({"paint_point":7, "coin":20})");
    EXPECT_EQ(RewardManager::GetStoredRewards().size(), 2u);
}

TEST_F(RewardManagerTest, AwardingMultipliesRoundsHalvesToEvenAndEmptiesTheTable) {
    struct Case {
        int32_t amount;
        float multiplier;
        int32_t paid;
    };
    // Exact halves go to the even neighbour: 5 x 0.5 = 2.5 pays 2, while 7 x 0.5 = 3.5 pays 4. The
    // 50 x 1 case comes twice and pays both times, because an award without a key is not
    // remembered.
    const Case cases[] = {{50, 1.0f, 50}, {5, 0.5f, 2}, {7, 0.5f, 4}, {50, 1.0f, 50}, {3, 1.5f, 4}, {1, 2.5f, 2}};
    for (const Case& c : cases) {
        const int32_t before = Count("paint_point");
        RewardManager::StoreReward(paint, c.amount);
        RewardManager::AwardStoredRewards(c.multiplier);
        EXPECT_EQ(Count("paint_point") - before, c.paid) << c.amount << " x " << c.multiplier;
        EXPECT_TRUE(RewardManager::GetStoredRewards().empty());
    }
    EXPECT_EQ(RewardManager::MultiplyAmount(-5, 0.5f), -2);
    // A product beyond the int32_t range is held at the maximum instead of wrapping.
    EXPECT_EQ(RewardManager::MultiplyAmount(7, 1e12f), INT32_MAX);
}

TEST_F(RewardManagerTest, AKeptTableReportedTwiceIsMultipliedOnceEachTime) {
    RewardManager::StoreReward(coin, 50);
    const RewardManager::ClientIdTable kept = RewardManager::GetRewardsByClientId();
    RewardManager::StoreReward(coin, 1);  // the pending table moves on; the kept copy does not
    EXPECT_EQ(RewardManager::ToJson(RewardManager::Multiplied(kept, 2.0f)), R"({"coin":100})");
    EXPECT_EQ(RewardManager::ToJson(RewardManager::Multiplied(kept, 2.0f)), R"({"coin":100})")
        << "a second end event reports the same amounts";
    EXPECT_EQ(RewardManager::ToJson(kept), R"({"coin":50})");
    EXPECT_EQ(RewardManager::GetRewardsAsJsonString(), R"({"coin":51})");
}

TEST_F(RewardManagerTest, AKeyedAwardPaysOnceAcrossARestart) {
    RewardManager::StoreReward(coin, 30);
    RewardManager::AwardStoredRewards(1.0f, "level_5");
    EXPECT_EQ(Count("coin"), 230);
    // The profile is saved before the restart, so the record of the paid key has to survive along
    // with the 230 coins.
    BalancyInventory::SaveProfileNow();
    Restart();
    // The model is looked up again because coin was fetched before the restart.
    RewardManager::StoreReward(inventory->GetItemModel("coin"), 30);
    RewardManager::AwardStoredRewards(1.0f, "level_5");
    EXPECT_EQ(Count("coin"), 230) << "the same award after the restart is not paid again";
    EXPECT_TRUE(RewardManager::GetStoredRewards().empty());
}

TEST(ChestRewardDataTest, IndexesWrapIntoTheLoopingTail) {
    struct Case {
        int32_t desired, loop, count, expected;
    };
    // With 5 entries and a loop of 2 the tail is indexes 3 and 4, so 5 gives 3, 6 gives 4 and 7
    // gives 3 again.
    const Case cases[] = {
        {0, 2, 5, 0}, {4, 2, 5, 4}, {5, 2, 5, 3}, {6, 2, 5, 4}, {7, 2, 5, 3}, {8, 2, 5, 4},
        // A loop longer than the list loops over the whole list.
        {5, 9, 5, 0}, {7, 9, 5, 2},
        // Nothing defined: an empty list, or past the end with no loop.
        {0, 2, 0, -1}, {5, 0, 5, -1}, {4, 0, 5, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChestRewardData::WrapIndex(c.desired, c.loop, c.count), c.expected)
            << c.desired << " of " << c.count << " looping " << c.loop;
}

}  // namespace
