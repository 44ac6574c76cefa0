/*
 * Runs the choice a player has once the moves are gone: revive for coins or a rewarded video, give
 * up and replay, or go home. ConfigGameOverPopup fills the texts and stores the context that the
 * later funnel events send, so it has to run before a button is used. Both revives meet in
 * FinishRevive and the way home ends in FinishBackHome, each with its own flag so that a second
 * answer changes nothing. m_busy is the lock the choices share. Callbacks that run later hold a
 * handle to the pop-up and do nothing once it yields null.
 */
#include "gameplay/hud/PopUpGameOver.h"

#include <utility>

#include "core/ads/AdSystemBase.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/progress/BaseBank.h"
#include "core/utils/TextFormat.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "gameplay/analytics/AdsAnalytics.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/flow/GameplayEvents.h"
#include "gameplay/flow/GameplayProgressManager.h"
#include "gameplay/flow/UIConfig.h"
#include "gameplay/hud/HudAnalytics.h"
#include "gameplay/hud/HudSounds.h"
#include "gameplay/hud/ScreenAnimator.h"
#include "meta/bank/GameBank.h"
#include "presentation/vorlen/Vorlen.h"

using ZUDiru::Debugging::Debugger;

namespace {

constexpr const char* kMovesFallback = "+{0} Moves";

int32_t CostOfRevive() { return UIConfig::CostOfRevive(); }
int32_t ReviveExtraMoves() { return UIConfig::ReviveExtraMovesGiven(); }
int32_t ReviveLimit() { return UIConfig::ReviveLimit(); }

}  // namespace

// Only the controls are taken over: the context, the flags and the wait start at their defaults,
// and Awake looks up the animator.
PopUpGameOver::PopUpGameOver(const PopUpGameOver& other) : PopUpBase(other), m_controls(other.m_controls) {}

PopUpGameOver* PopUpGameOver::Find() { return engine::Object::FindObjectOfType<PopUpGameOver>().get(); }

void PopUpGameOver::Awake() {
    PopUpBase::Awake();
    HudSounds::PlayOneShot(&VLAudio::AudioSoundList::popupOutofMoves, 7);
    m_screenAnimator = GetComponent<ScreenAnimator>();
}

// N0 keeps no decimals, so 0.5 becomes "50%".
std::string PopUpGameOver::FormatProgress(float fraction) {
    return ZUDiru::Utils::TextFormat::Format("{0:N0}%", static_cast<double>(fraction) * 100.0);
}

void PopUpGameOver::ConfigGameOverPopup(const std::string& context) {
    m_context = context;
    HudAnalytics::GameLossOpened(context);
    if (engine::UI::Text* cost = m_controls.costText.get()) cost->SetText(std::to_string(CostOfRevive()));
    if (engine::UI::Text* moves = m_controls.movesText.get()) {
        std::string text = Vorlen::GetLocalisedText(MOVES_TEXT_KEY, ReviveExtraMoves());
        // An empty result or the marker text counts as a missing translation; the fallback uses
        // the same number, so 5 extra moves read "+5 Moves".
        if (text.empty() || text == "-KEY NOT FOUND-")
            text = ZUDiru::Utils::TextFormat::Format(kMovesFallback, ReviveExtraMoves());
        moves->SetText(text);
    }
    // Without a board the text shows zero progress and the bar is empty.
    const float fraction = BoardManager::Exist() ? BoardManager::Instance()->GameProgress() : 0.0f;
    if (engine::UI::Text* progress = m_controls.progressText.get()) progress->SetText(FormatProgress(fraction));
    if (engine::UI::Image* fill = m_controls.progressFill.get()) fill->SetFillAmount(fraction);
    // The video offer ends when the count reaches the limit: with a limit of 1 it shows at 0
    // revives and is gone at 1.
    const int32_t revives = GameplayProgressManager::Exist() ? GameplayProgressManager::Instance()->ReviveCount() : 0;
    // The coin revive stays offered whatever the count.
    if (engine::GameObject* rv = m_controls.reviveRvButton.get()) rv->SetActive(revives < ReviveLimit());
    if (engine::GameObject* shop = m_controls.shop.get()) shop->SetActive(false);
}

void PopUpGameOver::SetBusy(bool busy) {
    m_busy = busy;
    // The flag stops the handlers themselves; the buttons only make that visible, so an empty
    // handle in the list is skipped.
    for (const auto& handle : m_controls.buttons)
        if (engine::UI::Button* button = handle.get()) button->SetInteractable(!busy);
}

void PopUpGameOver::ReportReviveChosen() {
    // A coin revive that ends in the shop can be pressed again, or be followed by the video; the
    // flag keeps the reports to one.
    if (m_reviveReported) return;
    m_reviveReported = true;
    HudAnalytics::GameLossClosed("revive");
    HudAnalytics::FunnelEvent("game_resume", m_context);
}

void PopUpGameOver::ReviveRv() {
    if (m_busy || IsClosing()) return;
    // Locked before the ad is asked for, so a failure answered within the call can still unlock
    // the buttons for good.
    SetBusy(true);
    ReportReviveChosen();
    engine::Handle<PopUpGameOver> self(this);
    VLAnalytics::Analytics::AdsAnalytics::ShowRewardAd(
        REVIVE_PLACEMENT,
        [self] {
            PopUpGameOver* popUp = self.get();
            // Both callbacks check m_revived: a second reward gives nothing, and a late failure
            // cannot switch the buttons on during the outro.
            if (!popUp || popUp->m_revived) return;
            popUp->FinishRevive();
        },
        [self] {
            // No video: the pop-up stays as it was.
            if (PopUpGameOver* popUp = self.get(); popUp && !popUp->m_revived) popUp->SetBusy(false);
        });
}

void PopUpGameOver::ReviveCoins() {
    if (m_busy || IsClosing()) return;
    ReportReviveChosen();
    const int64_t cost = CostOfRevive();
    VLGameCore::Bank::BaseBank* bank = GameBank::Bank();
    const std::string currency = GameBank::DefaultCurrency();
    // No bank is treated like too few coins. The lock is not taken yet, so the player can close
    // the shop and choose again.
    if (!bank || !bank->CanAfford(cost, currency)) {
        if (engine::GameObject* shop = m_controls.shop.get()) shop->SetActive(true);
        return;
    }
    SetBusy(true);
    // The purchase can still be refused after the check above; the lock is then released and the
    // shop opens, with no revive given.
    if (!bank->Purchase(cost, "", currency)) {
        SetBusy(false);
        if (engine::GameObject* shop = m_controls.shop.get()) shop->SetActive(true);
        return;
    }
    FinishRevive();
}

void PopUpGameOver::FinishRevive() {
    if (m_revived) return;
    // Set before the outro starts, because the revive itself may come only after the animation.
    m_revived = true;
    engine::Handle<PopUpGameOver> self(this);
    auto revive = [self] {
        PopUpGameOver* popUp = self.get();
        // The pop-up may be gone or closing by the time the outro ends; then no revive event is
        // sent.
        if (!popUp || popUp->IsClosing()) return;
        GameplayEvents::SendReviveEvent();
        popUp->Close(false);
    };
    if (ScreenAnimator* animator = m_screenAnimator.get()) animator->PlayOutroAnimations(revive);
    else revive();
}

void PopUpGameOver::CloseShop() {
    if (engine::GameObject* shop = m_controls.shop.get()) shop->SetActive(false);
}

// Giving up only swaps the panels: the pop-up stays open, and AreYouSureClose swaps them back
// without a report.
void PopUpGameOver::OutOfMovesClose() {
    if (m_busy) return;
    HudAnalytics::GameLossClosed("give_up");
    HudAnalytics::FunnelEvent("game_lost", m_context);
    if (engine::GameObject* panel = m_controls.outOfLivesPanel.get()) panel->SetActive(false);
    if (engine::GameObject* panel = m_controls.levelFailedPanel.get()) panel->SetActive(true);
}

void PopUpGameOver::AreYouSureClose() {
    if (m_busy) return;
    if (engine::GameObject* panel = m_controls.outOfLivesPanel.get()) panel->SetActive(true);
    if (engine::GameObject* panel = m_controls.levelFailedPanel.get()) panel->SetActive(false);
}

void PopUpGameOver::BackHome() {
    if (m_busy || IsClosing()) return;
    SetBusy(true);
    engine::Handle<PopUpGameOver> self(this);
    auto askForAd = [self] {
        PopUpGameOver* popUp = self.get();
        if (!popUp) return;
        // The wait is armed before the ad is requested. An answer given within the call then
        // clears it through FinishBackHome; armed afterwards, it would stay set.
        popUp->m_waitingForInterstitial = true;
        popUp->m_interstitialWait = 0.0f;
        auto done = [self] {
            if (PopUpGameOver* p = self.get()) p->FinishBackHome();
        };
        VLAnalytics::Analytics::AdsAnalytics::ShowInterstitialAd(INTERSTITIAL_PLACEMENT, done);
    };
    if (ScreenAnimator* animator = m_screenAnimator.get()) animator->PlayOutroAnimations(askForAd);
    else askForAd();
}

void PopUpGameOver::Update() {
    if (!m_waitingForInterstitial || m_wentHome) return;
    // An ad on screen may take its time; with none showing, an answer that
    // has not come by now never will (no ads service to give it).
    if (VLAds::Ads::AdSystemBase::IsAdShowing()) return;
    // Unscaled time keeps the wait running while the game is paused. Time with an ad on screen is
    // not counted, and the sum is not reset by it: 5 seconds before an ad and 3 after it reach the
    // limit of 8.
    m_interstitialWait += engine::Time::unscaledDeltaTime();
    if (m_interstitialWait < INTERSTITIAL_WAIT_LIMIT) return;
    Debugger::Warning("PopUpGameOver: no answer to the interstitial at \"" + std::string(INTERSTITIAL_PLACEMENT) +
                          "\"; going home without it",
                      SharedSystems::GAME_CORE);
    FinishBackHome();
}

void PopUpGameOver::FinishBackHome() {
    // The ad's answer and the time limit both lead here; the first to arrive wins, so the level
    // fails once.
    if (m_wentHome) return;
    m_wentHome = true;
    m_waitingForInterstitial = false;
    if (GameManager* manager = GameManager::Instance()) manager->Fail(true);
    if (!IsClosing()) Close(false);
}

void PopUpGameOver::Replay() {
    // Replay skips the outro and the interstitial; the pop-up closes even when there is no manager
    // to restart the level.
    if (m_busy || IsClosing()) return;
    SetBusy(true);
    HudAnalytics::GameLossClosed("give_up");
    if (GameManager* manager = GameManager::Instance()) manager->Restart();
    Close(false);
}
