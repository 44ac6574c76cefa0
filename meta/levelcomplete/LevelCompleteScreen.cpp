/*
 * Runs the screen from payout to exit. Start pays the coins, leaves the same amount pending for
 * the claim widget and launches WinSequence, which animates the payout and opens a due box. A
 * claim or the home button then starts ContinueSequence, which pays a box still unopened, reports
 * the end and moves on. RewardManager's stored rewards are shared state that Start fills twice,
 * first for analytics and then for the claim, so its clears and stores must keep their order.
 * m_leaving lets one exit through, and m_prizeGiven allows one box payment.
 */
#include "meta/levelcomplete/LevelCompleteScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/debug/Debugger.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIText.h"
#include "gameplay/analytics/AdsAnalytics.h"
#include "gameplay/analytics/BnfLevelCompleteScreenAnalytics.h"
#include "gameplay/flow/FlowAnalytics.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/level/LevelManager.h"
#include "meta/bank/BalancyInventory.h"
#include "meta/levelcomplete/BoxPrizeWidget.h"
#include "meta/levelcomplete/PrizeProgressWidget.h"
#include "meta/levelcomplete/RewardsManager.h"
#include "meta/rewards/RewardManager.h"
#include "meta/rewards/StoredRewardsWidget.h"
#include "presentation/vorlen/Vorlen.h"
#include "presentation/widgets/CoinWidget.h"
#include "settings/models/levels/Level.h"

using ZUDiru::Debugging::Debugger;

namespace {

constexpr const char* kCoin = "coin";

// Built on first use and handed out by reference, so a setter called during start-up works and
// LeadOn sees the same object.
LevelCompleteScreen::LeadOnHook& Hook() {
    static LevelCompleteScreen::LeadOnHook hook;
    return hook;
}
std::string& HookContext() {
    static std::string context = "brushvale";
    return context;
}

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

// Drops zero and negative amounts, ids without an item model and calls made with no inventory, so
// Start can pass every box amount without testing it.
void Store(const std::string& clientId, int32_t amount) {
    BalancyInventory* inventory = BalancyInventory::Exist() ? BalancyInventory::Instance() : nullptr;
    if (!inventory || amount <= 0) return;
    if (BalancyInventory::Item item = inventory->GetItemModel(clientId)) RewardManager::StoreReward(item, amount);
}

// "2", "1.5": the multiple as the button offers it.
std::string MultiplierText(float multiplier) {
    // Works in tenths to keep one decimal at most: 2.0 gives 20 and "2", 1.5 gives 15 and "1.5",
    // and 1.25 gives 12.5, which rounds to 13 and "1.3".
    const float tenths = std::round(multiplier * 10.0f);
    if (static_cast<int32_t>(tenths) % 10 == 0) return std::to_string(static_cast<int32_t>(tenths / 10.0f));
    std::string text = std::to_string(static_cast<int32_t>(tenths) / 10) + "." + std::to_string(static_cast<int32_t>(tenths) % 10);
    return text;
}

int64_t CoinBalance() {
    BalancyInventory* inventory = BalancyInventory::Exist() ? BalancyInventory::Instance() : nullptr;
    return inventory ? inventory->GetItemCount(kCoin) : 0;
}

}  // namespace

void LevelCompleteScreen::SetLeadOnHook(LeadOnHook hook) { Hook() = std::move(hook); }
void LevelCompleteScreen::SetLeadOnContext(std::string context) { HookContext() = std::move(context); }
void LevelCompleteScreen::ResetForTests() {
    Hook() = nullptr;
    HookContext() = "brushvale";
}

// Copies only the setup. The won level, reward and progress flags take their defaults, so a copy
// of a screen that has already run begins as an unplayed one.
LevelCompleteScreen::LevelCompleteScreen(const LevelCompleteScreen& other)
    : Screen(other), m_parts(other.m_parts), m_videoMultiplier(other.m_videoMultiplier) {}

void LevelCompleteScreen::Awake() {
    Screen::Awake();
    m_analytics = gameObject()->GetComponent<BnfLevelCompleteScreenAnalytics>();
}

void LevelCompleteScreen::Start() {
    // The tracker has advanced already: L is the number of the level just won.
    m_wonLevel = std::max(1, Vorlen::CurrentLevel());
    FlowAnalytics::SendMilestone("won_1", true);

    LevelManager* levels = LevelManager::Exist() ? LevelManager::Instance() : nullptr;
    // Levels are numbered from 1 here but looked up from 0, so won level 1 is entry 0. With no
    // manager the pointer stays null and the cheering text is hidden.
    LevelManager::LevelPtr won = levels ? levels->GetLevel(m_wonLevel - 1) : nullptr;
    Show(m_parts.motivationalText, won && (won->IsHard() || won->IsExtraHard()));
    if (engine::UI::Text* text = m_parts.levelText.get())
        text->SetText(Vorlen::GetLocalisedText(LEVEL_TEXT_KEY, m_wonLevel));

    // What is left pending from an earlier screen was promised to nobody.
    RewardManager::ClearStoredRewards();
    // Decided once and kept: WinSequence, ContinueSequence and OnDestroy all go by this field when
    // they deal with the box.
    m_shouldGivePrize = RewardsManager::ShouldReceivePrize();
    m_levelReward = RewardsManager::GetLevelCompleteReward();

    // The analytics context: the gift box (when due) and the level's coins.
    if (m_shouldGivePrize) {
        const RewardsManager::GiftBox box = RewardsManager::GetGiftBox();
        // These entries exist only to describe the box in the start event. They are cleared below
        // before the claim amount is stored, and the real payment is made by PayGiftBox in
        // OnPrizeReceived.
        Store(kCoin, box.coins);
        Store("hammer_booster", box.axe);
        Store("chainsaw_booster", box.chainsaw);
        Store("paint_point", box.paintPoints);
    }
    Store(kCoin, m_levelReward);
    m_rewardContext = RewardManager::GetRewardsAsJsonString();
    if (BnfLevelCompleteScreenAnalytics* analytics = m_analytics.get()) {
        BnfLevelCompleteScreenAnalytics::RewardTable table;
        for (const auto& [id, amount] : RewardManager::GetRewardsByClientId()) table.insert_or_assign(id, amount);
        analytics->SendCompleteScreenStartEvent(m_rewardContext, table);
    }
    RewardManager::ClearStoredRewards();

    // The level's coins are paid now, once per level whatever happens to the
    // screen; the same amount stays pending as the base of the video bonus.
    const int64_t before = CoinBalance();
    // The balance must be read before this call, since the widget starts there and WinSequence
    // counts up to the new total: 500 coins and a reward of 50 run from 500 to 550. When nothing
    // was paid, the widget starts at the current balance and has nothing to count.
    const bool paid = RewardsManager::PayLevelReward(m_wonLevel, m_levelReward);
    Store(kCoin, m_levelReward);
    if (StoredRewardsWidget* widget = m_parts.storedRewards.get()) {
        // The callback holds a handle rather than the bare pointer, so a claim that comes back
        // after the screen has gone does nothing.
        engine::Handle<LevelCompleteScreen> self(this);
        widget->Config([self](float multiplier) {
            if (LevelCompleteScreen* screen = self.get()) screen->Continue(multiplier);
        });
    }
    // The widget counts the paid coins in from what the player had.
    if (VLUserInterface::CoinWidget* coins = m_parts.coinWidget.get()) {
        coins->SetValue(paid ? before : CoinBalance(), false);
    }

    if (engine::UI::Text* text = m_parts.coinRewardText.get()) text->SetText(std::to_string(m_levelReward));
    if (engine::UI::Text* text = m_parts.videoCoinText.get()) {
        const int32_t offered = RewardManager::MultiplyAmount(m_levelReward, m_videoMultiplier);
        text->SetText(Vorlen::GetLocalisedText(VIDEO_TEXT_KEY, offered, MultiplierText(m_videoMultiplier)));
    }
    StartCoroutine(WinSequence());
}

// Each co_await gives control back to the engine, and parts may be gone when it returns. That is
// why every widget is fetched and tested again after a wait.
engine::Task LevelCompleteScreen::WinSequence() {
    // Shows the bar as it stood one level earlier, which gives TweenFiller a distance to cover.
    if (PrizeProgressWidget* progress = m_parts.progress.get()) progress->Set(m_wonLevel - 1);
    Show(m_parts.rewardBoxPanel, false);
    Show(m_parts.currencyPanel, true);
    co_await engine::WaitForSeconds(0.4f);
    if (VLUserInterface::CoinWidget* coins = m_parts.coinWidget.get()) coins->SetValue(CoinBalance(), true);
    // Takes off the 0.4 seconds already waited, so the bar moves 2.0 seconds after the sequence
    // began, not 2.4.
    co_await engine::WaitForSeconds(PROGRESS_DELAY - 0.4f);
    if (PrizeProgressWidget* progress = m_parts.progress.get()) progress->TweenFiller();
    if (!m_shouldGivePrize) co_return;
    co_await engine::WaitForSecondsRealtime(BOX_DELAY);
    Show(m_parts.rewardBoxPanel, true);
    Show(m_parts.currencyPanel, false);
    engine::Handle<LevelCompleteScreen> self(this);
    if (BoxPrizeWidget* box = m_parts.box.get()) {
        box->OpenBox([self] {
            if (LevelCompleteScreen* screen = self.get()) screen->OnPrizeReceived();
        });
    } else {
        // With no box widget there is no animation to wait for, so the prize is paid at once.
        OnPrizeReceived();
    }
}

// Reached from the box animation, from ContinueSequence and from OnDestroy. The flag is set before
// paying, so the first caller pays and later ones return.
void LevelCompleteScreen::OnPrizeReceived() {
    if (m_prizeGiven) return;
    m_prizeGiven = true;
    RewardsManager::PayGiftBox(m_wonLevel);
    if (VLUserInterface::CoinWidget* coins = m_parts.coinWidget.get()) coins->SetValue(CoinBalance(), true);
    // Empties the bar at once and cancels a running tween; the count is read afresh.
    if (PrizeProgressWidget* progress = m_parts.progress.get()) progress->TweenFiller(0.0f);
    Show(m_parts.rewardBoxPanel, false);
    Show(m_parts.currencyPanel, true);
}

void LevelCompleteScreen::OnClaimPressed() {
    // The widget answers through the callback set in Start, which leads to Continue with its
    // multiplier. Without a widget the plain claim goes there directly.
    if (StoredRewardsWidget* widget = m_parts.storedRewards.get()) widget->OnClaimRewardsPressed();
    else Continue(1.0f);
}

void LevelCompleteScreen::OnClaimWithVideoPressed() {
    if (StoredRewardsWidget* widget = m_parts.storedRewards.get()) widget->OnClaimRewardWithRVPressed(m_videoMultiplier);
}

// Bypasses the claim widget and goes straight to the exit, with a multiplier of 1. The level's own
// coins were handled in Start, so only the video bonus is passed up.
void LevelCompleteScreen::OnHomePressed() {
    if (m_leaving) return;
    m_leaving = true;
    m_rewardsGiven = true;
    StartCoroutine(ContinueSequence(1.0f, true));
}

// Pays nothing itself: the multiplier is only carried on to the end event.
void LevelCompleteScreen::Continue(float multiplier) {
    if (m_leaving) return;
    m_leaving = true;
    m_rewardsGiven = true;
    StartCoroutine(ContinueSequence(multiplier, false));
}

std::string LevelCompleteScreen::EndContext() { return Hook() ? HookContext() : "home_screen"; }

engine::Task LevelCompleteScreen::ContinueSequence(float multiplier, bool home) {
    Show(m_parts.coinParticles, true);
    co_await engine::WaitForSeconds(home ? 0.3f : CONTINUE_DELAY);
    // A box that was due but has not opened yet is still the player's.
    if (m_shouldGivePrize) OnPrizeReceived();
    if (BnfLevelCompleteScreenAnalytics* analytics = m_analytics.get())
        analytics->SendLevelCompleteScreenEndEvent(home ? "home_screen" : EndContext(), multiplier);
    FlowAnalytics::SendMilestone("next_" + std::to_string(m_wonLevel), true);
    // Drops the amount Start left pending as the bonus base, so it cannot carry over to a later
    // screen.
    RewardManager::ClearStoredRewards();
    if (home) {
        if (GameManager* manager = GameManager::Exist() ? GameManager::Instance() : nullptr) manager->Home(false);
        co_return;
    }
    engine::Handle<LevelCompleteScreen> self(this);
    // The way home returns above and shows no ad; only the continue path waits for this callback
    // before leading on.
    VLAnalytics::Analytics::AdsAnalytics::ShowInterstitialAd(INTERSTITIAL_PLACEMENT, [self] {
        if (LevelCompleteScreen* screen = self.get()) screen->LeadOn();
    });
}

void LevelCompleteScreen::LeadOn() {
    // Captures nothing, so a hook may keep it and call it after this screen is gone.
    auto next = [] {
        if (GameManager* manager = GameManager::Exist() ? GameManager::Instance() : nullptr) manager->Home(true);
    };
    if (const LeadOnHook& hook = Hook()) {
        try {
            // Returning true makes the hook responsible for calling next later. A hook that calls
            // next itself must not return false, or Home(true) would run twice. A throw counts as
            // false.
            if (hook(m_wonLevel, next)) return;
        } catch (...) {
            Debugger::Error("LevelCompleteScreen: the lead-on hook failed; the next level starts");
        }
    }
    next();
}

void LevelCompleteScreen::OnApplicationPause(bool paused) {
    if (!paused) return;
    if (BnfLevelCompleteScreenAnalytics* analytics = m_analytics.get())
        analytics->SendLevelCompleteScreenEndEvent("close_app", 1.0f);
}

void LevelCompleteScreen::OnDestroy() {
    // The level's coins were paid when the screen started: nothing more is
    // owed for them, however the screen goes. A due gift box still is.
    if (!m_rewardsGiven) {
        m_rewardsGiven = true;
        // Paid directly rather than through a coroutine, as the screen is going away. Child
        // widgets may have been destroyed first, which the handle tests in OnPrizeReceived allow
        // for.
        if (m_shouldGivePrize) OnPrizeReceived();
        RewardManager::ClearStoredRewards();
    }
}
