/*
 * Works out what a won level pays and books it in the inventory at most once per level. The
 * schedule functions turn a level number into a due gift box or a progress fraction through one
 * interval, N. The payment functions build a key from the level and pass it with the amounts to
 * Grant, where GrantOnce decides whether the key is still free. Apart from a flag for a warning no
 * state is kept here: tuning, level counter and grants are read anew at each call. PayOwedRewards
 * joins both halves and may be called repeatedly, since it skips keys already granted.
 */
#include "meta/levelcomplete/RewardsManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/save/buckets/game/BucketGameplay.h"
#include "gameplay/boosters/BoosterManager.h"
#include "meta/bank/BalancyInventory.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/liveops/DataEditor.h"
#include "settings/models/brushvale/BrushvaleSettings.h"

using ZUDiru::Debugging::Debugger;

namespace {

constexpr const char* kCoin = "coin";
constexpr const char* kAxe = "hammer_booster";
constexpr const char* kSaw = "chainsaw_booster";
constexpr const char* kPaint = "paint_point";

// Without a config the caller gets default-constructed settings instead of a null to check;
// GetLevelModifier still keeps the interval at 1 or more.
ConfigParams::GiftBoxRewardSettings GiftSettings() {
    const ConfigParams* params = ConfigParams::Instance();
    return params ? params->rewardSettings.giftBoxRewardSettings : ConfigParams::GiftBoxRewardSettings{};
}

// Non-negative modulo: the counter is never negative, but a stray argument must not give a negative bar.
int32_t Mod(int32_t value, int32_t n) {
    // The C++ remainder takes the sign of the dividend: Mod(-3, 5) first gives -3, then 2. The
    // divisor must be positive, which GetLevelModifier ensures.
    const int32_t r = value % n;
    return r < 0 ? r + n : r;
}

BalancyInventory* Inventory() {
    BalancyInventory* inventory = BalancyInventory::Exist() ? BalancyInventory::Instance() : nullptr;
    if (!inventory) Debugger::Error("RewardsManager: no inventory to pay the level rewards into");
    return inventory;
}

// True only when this very call paid. False covers a missing inventory, nothing payable and a key
// that GrantOnce turned down, so a caller can't tell these apart.
bool Grant(const std::string& key, const std::vector<std::pair<std::string, int32_t>>& amounts) {
    BalancyInventory* inventory = Inventory();
    if (!inventory) return false;
    BalancyInventory::Entries entries;
    for (const auto& [clientId, amount] : amounts) {
        // Locked boosters and closed paint arrive as 0 and drop out here: coins 50 with axe 0
        // makes a single entry.
        if (amount <= 0) continue;
        BalancyInventory::Item item = inventory->GetItemModel(clientId);
        if (!item) {
            Debugger::Warning("RewardsManager: there is no item " + clientId + "; " + std::to_string(amount) +
                              " of it not paid");
            continue;
        }
        entries.emplace_back(item, amount);
    }
    // Leaving before GrantOnce keeps the key unused, so a level whose amounts all came to nothing
    // can still be paid later.
    if (entries.empty()) return false;
    // The items and the key land in one profile record, written at once.
    const bool paid = inventory->GrantOnce(key, entries);
    if (!paid) return false;
    BalancyInventory::SaveProfileNow();
    std::string paidText;
    for (const auto& [item, amount] : entries)
        paidText += (paidText.empty() ? "" : ", ") + std::to_string(amount) + " " + item->ClientID();
    Debugger::Log("Reward paid: " + key + ": " + paidText, SharedSystems::GAME_CORE);
    return true;
}

}  // namespace

int32_t RewardsManager::GetLevelModifier() {
    const int32_t n = GiftSettings().giftLevelModifier;
    if (n >= 1) return n;
    // Static and swapped atomically, so a bad tuning is reported once per process, however often
    // the interval is asked for.
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true))
        Debugger::Warning("RewardsManager: the gift-box interval " + std::to_string(n) + " is below 1; a box every level");
    return 1;
}

// Zero passes through as a real level; only negative arguments are replaced by the counter.
int32_t RewardsManager::Level(int32_t level) { return level < 0 ? Vorlen::CurrentLevel() : level; }

bool RewardsManager::ShouldReceivePrize(int32_t level) {
    const int32_t l = Level(level);
    // With N = 5 the levels 5 and 10 bring a box and 7 does not. Level 0 needs its own test,
    // because 0 mod N is 0 as well.
    return l > 0 && Mod(l, GetLevelModifier()) == 0;
}

int32_t RewardsManager::GetCurrentProgressLevel(int32_t level) { return Mod(Level(level), GetLevelModifier()); }

float RewardsManager::GetBoxRewardProgress(int32_t level) {
    // The result runs from 0 up to but not including 1: level 7 with N = 5 gives 2 / 5 = 0.4, and
    // level 10, which earns the box, is back at 0.
    return static_cast<float>(GetCurrentProgressLevel(level)) / static_cast<float>(GetLevelModifier());
}

int32_t RewardsManager::GetLevelCompleteReward() {
    auto settings = Balancy::DataEditor::Gameplay::RewardSettings();
    if (!settings) {
        Debugger::Warning("RewardsManager: no reward settings; a won level pays no coins");
        return 0;
    }
    return std::max(0, settings->RewardPerLevelEasy());
}

int32_t RewardsManager::GetBoxRewardCount() {
    const ConfigParams::GiftBoxRewardSettings s = GiftSettings();
    const int32_t earned = std::max(0, Vorlen::GetInt(BucketGameplay::EARNED_BOX_REWARDS, 0));
    // Computed in double and clamped before the cast, so a large earned count can't overflow
    // int32_t. An initial value of 1, an increment of 0.5 and 3 earned boxes give ceil(2.5) = 3.
    const double count = std::ceil(static_cast<double>(s.initialValue) + static_cast<double>(s.increment) * earned);
    return static_cast<int32_t>(std::clamp(count, 0.0, 1.0e9));
}

ConfigParams::RewardSettings RewardsManager::GetRewardSettings() {
    const ConfigParams* params = ConfigParams::Instance();
    return params ? params->rewardSettings : ConfigParams::RewardSettings{};
}

RewardsManager::GiftBox RewardsManager::GetGiftBox() {
    GiftBox box;
    auto chest = Balancy::DataEditor::Gameplay::ChestReward();
    if (!chest) {
        Debugger::Warning("RewardsManager: no gift-box contents; the box is empty");
        return box;
    }
    box.coins = std::max(0, chest->Coins());
    if (BoosterManager::IsBoosterUnlocked(kAxe)) box.axe = std::max(0, chest->Axe());
    if (BoosterManager::IsBoosterUnlocked(kSaw)) box.chainsaw = std::max(0, chest->Chainsaw());
    // Paint is only worth something while the rooms are open to paint.
    auto decoration = Balancy::DataEditor::VLBrushvale::BrushvaleSettings();
    if (decoration && decoration->IsBrushvaleEnabled()) box.paintPoints = std::max(0, chest->PaintPoints());
    return box;
}

// Level 12 gives "level_reward_12". Paid levels are recognised by this exact text, so changing a
// prefix would make them look unpaid.
std::string RewardsManager::LevelRewardKey(int32_t level) { return LEVEL_REWARD_KEY_PREFIX + std::to_string(level); }
std::string RewardsManager::GiftBoxKey(int32_t level) { return GIFT_BOX_KEY_PREFIX + std::to_string(level); }

bool RewardsManager::PayLevelReward(int32_t level, int32_t coins) {
    return Grant(LevelRewardKey(level), {{kCoin, coins}});
}

bool RewardsManager::PayGiftBox(int32_t level) {
    const GiftBox box = GetGiftBox();
    // Coins go to the coin currency itself: the bank has no default to fall back on.
    return Grant(GiftBoxKey(level), {{kCoin, box.coins}, {kAxe, box.axe}, {kSaw, box.chainsaw}, {kPaint, box.paintPoints}});
}

bool RewardsManager::PayOwedRewards() {
    const int32_t won = Level(-1);
    if (won <= 0) return false;
    // Asked directly and not through the helper above, which would log an error although no
    // payment has been tried yet.
    BalancyInventory* inventory = BalancyInventory::Exist() ? BalancyInventory::Instance() : nullptr;
    if (!inventory) return false;
    // Coins and box are settled in separate variables: a single || over both payments would skip
    // the box whenever the coins were paid.
    const bool coins = !inventory->WasGranted(LevelRewardKey(won)) && PayLevelReward(won, GetLevelCompleteReward());
    const bool box = ShouldReceivePrize(won) && !inventory->WasGranted(GiftBoxKey(won)) && PayGiftBox(won);
    if (coins || box)
        Debugger::Log("RewardsManager: level " + std::to_string(won) + " was won before its rewards were paid; paid now",
                      SharedSystems::GAME_CORE);
    return coins || box;
}
