#pragma once

#include <cstdint>
#include <string>

#include "gameplay/flow/ConfigParams.h"

// The level rewards: coins per won level and the gift box that opens every N
// completed levels. The box schedule follows the level counter alone. Every
// payment here carries a grant key made from the won level, so a screen that
// is shown again for the same level (a restart, a killed process) pays
// nothing twice.
class RewardsManager {
public:
    static constexpr const char* LEVEL_REWARD_KEY_PREFIX = "level_reward_";
    static constexpr const char* GIFT_BOX_KEY_PREFIX = "gift_box_";

    RewardsManager() = delete;

    // N, never below 1 (a tuning of 0 or less would divide by nothing).
    static int32_t GetLevelModifier();
    // L > 0 and L mod N = 0, with L the current level index (the number of
    // the level just won while the level-complete screen shows); a negative
    // argument stands for L.
    static bool ShouldReceivePrize(int32_t level = -1);
    static int32_t GetCurrentProgressLevel(int32_t level = -1);
    static float GetBoxRewardProgress(int32_t level = -1);
    // Coins for every won level (the remote easy reward), 0 without the record.
    static int32_t GetLevelCompleteReward();
    // Booster uses in the next booster gift box: ceil(initial + increment x earned).
    static int32_t GetBoxRewardCount();
    static ConfigParams::RewardSettings GetRewardSettings();

    struct GiftBox {
        int32_t coins = 0;
        int32_t axe = 0;       // 0 while the axe is locked
        int32_t chainsaw = 0;  // 0 while the saw is locked
        int32_t paintPoints = 0;  // 0 while the decoration game is off
    };
    // What the gift box holds now (locked boosters give nothing).
    static GiftBox GetGiftBox();

    static std::string LevelRewardKey(int32_t level);
    static std::string GiftBoxKey(int32_t level);

    // Pays the won level's coins into the player's "coin" currency once per
    // level; false when they were paid before (or there is nothing to pay into).
    static bool PayLevelReward(int32_t level, int32_t coins);
    // Pays the gift box of that level (coins, unlocked booster uses, paint) once.
    static bool PayGiftBox(int32_t level);
    // The last won level's coins and due gift box, when a kill came between
    // the saved win and its level-complete screen; nothing when they were
    // paid. True when something was paid.
    static bool PayOwedRewards();

private:
    static int32_t Level(int32_t level);
};
