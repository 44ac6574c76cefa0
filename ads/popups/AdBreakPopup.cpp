/*
 * Works out coin rewards from the bank balance, offers the player a choice or counts down to an
 * interstitial, and pays what was earned. A finished rewarded video pays at once, while an
 * interstitial's reward is parked in a static payout that outlives the pop-up and is settled by
 * the ad-started or ad-failed event. Settings are copied in OnEnable and read in Initialize, so
 * they have to be in place by then. Buttons, timer, video result and destruction all check
 * m_ended, so the first to arrive decides how the break ends.
 */
#include "ads/popups/AdBreakPopup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

#include "ads/systems/AdSystemSupport.h"
#include "core/ads/AdEvents.h"
#include "core/ads/AdSystemBase.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/AdsAccess.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/GameCoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/progress/BaseBank.h"
#include "core/settings/ads/Ads.h"
#include "core/settings/ads/AdsBreakPopup.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "presentation/localisation/LocalisationAccess.h"
#include "presentation/localisation/TextWrapper.h"

namespace VLAds::UI {

namespace {

using ZUDiru::Debugging::Debugger;

void Log(const std::string& line) { Debugger::Log(line, SharedSystems::ADS); }

// Null when the game core or its bank is absent; callers then count a balance of zero or skip the
// deposit.
VLGameCore::Bank::BaseBank* Bank() {
    ZUDiru::Umbrella::GameCoreAccess* gameCore = ZUDiru::Umbrella::GameCore();
    return gameCore && gameCore->Bank() ? gameCore->Bank()->BaseBank() : nullptr;
}

std::string RewardCurrency(VLGameCore::Bank::BaseBank& bank) { return bank.GetGameRewardCurrencyID().value_or(""); }

// Without a localisation service the key itself comes back as the text.
std::string Localised(const std::string& key) {
    ZUDiru::Umbrella::LocalisationAccess* localisation = ZUDiru::Umbrella::Localisation();
    return localisation ? localisation->GetLocalisedString(key) : key;
}

// Six hexadecimal digits, "RRGGBB"; anything else is no colour.
std::optional<engine::Color> ParseColour(const std::string& hex) {
    if (hex.size() != 6) return std::nullopt;
    int value[6];
    for (size_t i = 0; i < 6; ++i) {
        // The cast to unsigned char matters because tolower is undefined for negative char values.
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(hex[i])));
        if (c >= '0' && c <= '9') value[i] = c - '0';
        else if (c >= 'a' && c <= 'f') value[i] = 10 + c - 'a';
        else return std::nullopt;
    }
    // Takes the index of a pair's high digit: "80" gives 8 * 16 + 0 = 128, or about 0.502.
    auto channel = [&](int i) { return static_cast<float>(value[i] * 16 + value[i + 1]) / 255.0f; };
    return engine::Color(channel(0), channel(2), channel(4), 1.0f);
}

void SetWrapperText(const engine::Handle<VLLocalisation::Localisation::TextWrapper>& wrapper, const std::string& text) {
    if (VLLocalisation::Localisation::TextWrapper* w = wrapper.get()) w->SetText(text);
}

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->SetActive(active);
}

// The interstitial reward waiting for its ad: paid when the ad reaches the
// screen, dropped when it fails or does not come in time. The pop-up is gone
// by then, so the wait lives here.
struct Payout {
    int64_t amount = 0;
    // Unscaled time at the start of the wait, so a paused or slowed game does not stretch the
    // limit.
    double since = 0.0;
    engine::EventToken started = 0;
    engine::EventToken failed = 0;
};

// At most one payout exists at a time; an empty optional means no coins are owed.
std::optional<Payout>& Waiting() {
    static std::optional<Payout> payout;
    return payout;
}

// The tokens live inside the payout, so both handlers are unsubscribed before it is cleared.
// Calling this with no payout waiting does nothing.
void DropPayout() {
    std::optional<Payout>& waiting = Waiting();
    if (!waiting) return;
    VLAds::Ads::AdEvents::AdStartedShow.Unsubscribe(waiting->started);
    VLAds::Ads::AdEvents::AdFailedShow.Unsubscribe(waiting->failed);
    waiting.reset();
}

// The finished event is sent even when there is no bank to take the money.
void Pay(int64_t amount) {
    Log("[ad_break_popup] Reward earned : " + std::to_string(amount));
    VLAds::Ads::AdEvents::SendAdBreakFinished(amount);
    if (VLGameCore::Bank::BaseBank* bank = Bank())
        bank->AddMoney(amount, AdBreakPopup::REWARD_EARNED_CONTEXT, "collect", RewardCurrency(*bank));
}

// A payout still waiting from an earlier break is dropped unpaid, because the newer one takes its
// place.
void WaitToPay(int64_t amount) {
    DropPayout();
    Payout payout;
    payout.amount = amount;
    payout.since = engine::Time::unscaledTimeAsDouble();
    payout.started = VLAds::Ads::AdEvents::AdStartedShow.Subscribe([] {
        std::optional<Payout>& waiting = Waiting();
        if (!waiting) return;
        // An ad that starts after the limit still ends the wait, but pays nothing.
        const bool inTime = engine::Time::unscaledTimeAsDouble() - waiting->since <= AdBreakPopup::PAY_ON_SHOWN_LIMIT;
        // Copied out first, since DropPayout clears the payout it is read from.
        const int64_t owed = waiting->amount;
        // Cleared before paying, so whatever the payment sets off finds no payout left to pay a
        // second time.
        DropPayout();
        if (inTime) Pay(owed);
    });
    payout.failed = VLAds::Ads::AdEvents::AdFailedShow.Subscribe([] {
        Log("[ad_break_popup] The interstitial failed, no reward");
        DropPayout();
    });
    // Stored last, once both tokens are filled in, so that DropPayout can undo the two
    // subscriptions.
    Waiting() = payout;
}

}  // namespace

AdBreakPopup::AdBreakPopup(const AdBreakPopup& other) = default;

AdBreakPopup::~AdBreakPopup() = default;

// Works in tens of coins and applies the minimum last, without rounding it. With 30 coins at 10 %
// the share is 0.3 tens, which rounds to 0, so a minimum of 25 returns exactly 25.
int64_t AdBreakPopup::RewardFor(int64_t money, double percentage, int64_t minimum) {
    const double tens = percentage * static_cast<double>(money) / 100.0 / 10.0;
    double rounded = std::nearbyint(tens);  // the default rounding mode: halves to even
    // NaN and infinity cannot be converted to an integer, so they count as zero and the minimum
    // decides.
    if (!std::isfinite(rounded)) rounded = 0.0;
    // Limiting the tens to a twentieth of the integer range keeps the later multiplication by ten
    // within about half of it, so neither the cast nor the product overflows.
    constexpr double kLimit = static_cast<double>(std::numeric_limits<int64_t>::max() / 20);
    rounded = std::clamp(rounded, -kLimit, kLimit);
    return std::max(static_cast<int64_t>(rounded) * 10, minimum);
}

// An expired payout reads as not waiting, although it stays stored until an ad event or a newer
// payout drops it.
bool AdBreakPopup::IsPayoutWaiting() {
    const std::optional<Payout>& waiting = Waiting();
    return waiting && engine::Time::unscaledTimeAsDouble() - waiting->since <= PAY_ON_SHOWN_LIMIT;
}

void AdBreakPopup::ResetForTests() { DropPayout(); }

void AdBreakPopup::OnEnable() { SetAdBreakPopupSettingsValues(); }

void AdBreakPopup::SetAdBreakPopupSettingsValues() {
    std::shared_ptr<const VLGameSettings::Ads> ads = Ads::Support::AdsSettings();
    std::shared_ptr<const VLGameSettings::AdsBreakPopup> settings = ads ? ads->BreakPopup() : nullptr;
    // Missing settings leave the members as they are. With the initial values both offers are off,
    // so Initialize starts the 3000 ms autoplay.
    if (!settings) return;
    m_enableRVOption = settings->EnableRVOption();
    m_isCollectButtonEnabled = settings->EnableCollectButton();
    m_noRewardOffered = settings->NoRewardOffered();
    m_minRewardAmountInt = settings->MinRewardAmountInt();
    m_minRewardAmountRV = settings->MinRewardAmountRV();
    m_backgroundTransparency = settings->BackgroundTransparency();
    m_rewardPercentageInt = settings->RewardPercentageInt();
    m_rewardPercentageRV = settings->RewardPercentageRV();
    m_backgroundColorHexCode = settings->BackgroundColorHexCode().value_or("");
    m_autoplayIntAfterMs = settings->AutoplayIntAfterMs();
    m_delayUntilNoThanksMs = settings->DelayUntilNoThanksMs();
}

void AdBreakPopup::Initialize(std::function<void()> interstitialAdShowHandler, std::function<void()> rewardAdCallback) {
    m_interstitialAdShowHandler = std::move(interstitialAdShowHandler);
    m_rewardAdCallback = std::move(rewardAdCallback);
    SetupBackgroundColourAndTransparency();
    SetEarningsText();
    Log("[ad_break_popup] Showing Ad break Popup");
    if (m_isCollectButtonEnabled || m_enableRVOption) {
        SetActive(m_parts.collectButton, m_isCollectButtonEnabled && !m_enableRVOption);
        SetCollectButtonText();
        SetPopupDataIfRVOptionEnabled();
        return;
    }
    // Reached only with both the collect button and the video option off, so the interstitial
    // starts by itself.
    TriggerInterstitialAd();
}

void AdBreakPopup::SetupBackgroundColourAndTransparency() {
    engine::UI::Image* image = m_parts.background.get();
    if (!image) return;
    std::string hex = m_backgroundColorHexCode;
    // "#1A2B3C" and "1A2B3C" are both accepted; a string that still fails to parse leaves the
    // template's own colour.
    if (!hex.empty() && hex.front() == '#') hex.erase(0, 1);
    std::optional<engine::Color> colour = ParseColour(hex);
    if (!colour) return;
    // The setting acts as opacity in percent: 70 gives alpha 0.7, 100 is solid, and values outside
    // 0 to 100 are clamped.
    colour->a = std::clamp(static_cast<float>(m_backgroundTransparency) / 100.0f, 0.0f, 1.0f);
    image->SetColor(*colour);
}

void AdBreakPopup::SetEarningsText() {
    if (m_noRewardOffered) {
        SetActive(m_parts.interstitialRewardCoinDisplay, false);
        return;
    }
    VLGameCore::Bank::BaseBank* bank = Bank();
    // No bank means a balance of zero, so both rewards fall back to their minimums.
    const int64_t money = bank ? bank->FetchCurrentMoney(RewardCurrency(*bank)) : 0;
    Log("[ad_break_popup] Current money :" + std::to_string(money));
    // Both amounts are fixed here, and these stored values are what gets paid, even if the balance
    // changes while the pop-up is open.
    m_moneyEarnedInt = RewardFor(money, m_rewardPercentageInt, m_minRewardAmountInt);
    m_moneyEarnedRV = RewardFor(money, m_rewardPercentageRV, m_minRewardAmountRV);
    if (m_enableRVOption) {
        SetWrapperText(m_parts.rvRewardText, std::to_string(m_moneyEarnedRV));
        SetWrapperText(m_parts.noThanksRewardText, std::to_string(m_moneyEarnedInt));
    }
    SetWrapperText(m_parts.interstitialRewardText, std::to_string(m_moneyEarnedInt));
}

void AdBreakPopup::SetCollectButtonText() {
    SetWrapperText(m_parts.collectButtonText, Localised(m_noRewardOffered ? TEXT_CONTINUE : TEXT_COLLECT));
}

void AdBreakPopup::SetPopupDataIfRVOptionEnabled() {
    if (!m_enableRVOption || m_noRewardOffered) return;
    SetActive(m_parts.interstitialRewardCoinDisplay, false);
    SetActive(m_parts.rewardButton, true);
    // A countdown already running is not restarted. A delay of 2000 ms becomes 2.0 seconds, and a
    // negative one counts as zero, showing the button on the next Update.
    if (!m_noThanksTimer) m_noThanksTimer = static_cast<double>(std::max<int64_t>(0, m_delayUntilNoThanksMs)) / 1000.0;
}

void AdBreakPopup::TriggerInterstitialAd() {
    m_autoplayTimer = static_cast<double>(std::max<int64_t>(0, m_autoplayIntAfterMs)) / 1000.0;
}

// Counts in unscaled time, so both timers run on while the game is paused. An empty optional is a
// stopped timer, and each is reset as it expires so that it fires once.
void AdBreakPopup::Update() {
    const double dt = std::max(0.0, static_cast<double>(engine::Time::unscaledDeltaTime()));
    if (m_noThanksTimer) {
        *m_noThanksTimer -= dt;
        if (*m_noThanksTimer <= 0.0) {
            m_noThanksTimer.reset();
            SetActive(m_parts.noThanksButton, true);
        }
    }
    if (m_autoplayTimer) {
        *m_autoplayTimer -= dt;
        if (*m_autoplayTimer <= 0.0) {
            m_autoplayTimer.reset();
            // The break may have ended or begun closing before the countdown ran out, and then no
            // ad may start.
            if (m_ended || IsClosing()) return;
            ShowInterstitialAndPay();
            EndAndClose();
        }
    }
}

void AdBreakPopup::OnCollectButtonPressed() {
    // While a rewarded video is on request, its result alone may end the break, so the other
    // buttons are ignored.
    if (m_ended || m_rewardAdRequested || IsClosing()) return;
    m_autoplayTimer.reset();
    ShowInterstitialAndPay();
    EndAndClose();
}

void AdBreakPopup::OnNoThanksButtonPressed() {
    if (m_ended || m_rewardAdRequested || IsClosing()) return;
    // The player turned the video down: the interstitial's amount applies.
    m_enableRVOption = false;
    // Has to come after the flag is cleared, because the amount is picked from m_enableRVOption.
    ShowInterstitialAndPay();
    EndAndClose();
}

void AdBreakPopup::ShowInterstitialAndPay() {
    // Set before the handler runs, so a press or a destruction during the show cannot end the
    // break again.
    m_ended = true;
    // Moved to a local so it runs at most once. The member is then cleared explicitly, because a
    // moved-from std::function is left in an unspecified state.
    std::function<void()> show = std::move(m_interstitialAdShowHandler);
    m_interstitialAdShowHandler = nullptr;
    if (show) Ads::Support::RunCallback("AdBreakPopup show", show);
    // Nothing accepted the show: no interstitial, no coins.
    if (m_noRewardOffered || !Ads::AdSystemBase::IsAdShowing()) return;
    WaitToPay(m_enableRVOption ? m_moneyEarnedRV : m_moneyEarnedInt);
}

void AdBreakPopup::OnRewardAdButtonPressed() {
    if (m_ended || m_rewardAdRequested || IsClosing()) return;
    m_rewardAdRequested = true;
    m_autoplayTimer.reset();
    // The result may come after the pop-up is gone; going through a handle lets the callback
    // notice that and do nothing.
    engine::Handle<AdBreakPopup> self(this);
    auto finished = [self](VideoResult result) {
        if (AdBreakPopup* popUp = self.get()) popUp->OnRewardAdFinished(result);
    };
    // With no ads access the request fails on the spot through the same callback, so the pop-up
    // still reports back and closes.
    if (ZUDiru::Umbrella::AdsAccess* ads = ZUDiru::Umbrella::Ads()) ads->ShowRewardAd(AD_BREAK_RV_LOCATION, finished);
    else finished(VideoResult::Failed);
}

void AdBreakPopup::OnRewardAdFinished(VideoResult result) {
    if (m_ended) return;
    m_ended = true;
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    // Only a finished video pays. The two failures listed show a message, and other results close
    // without one.
    switch (result) {
        case VideoResult::Failed:
            if (core) core->ShowPopUpInfo({}, Localised("PopupNoConnection.NoAdToShow"));
            break;
        case VideoResult::FailedNoInternet:
            if (core) core->ShowPopUpInfo();
            break;
        case VideoResult::Finished:
            GiveAdWatchedReward();
            break;
        default:
            break;
    }
    // The reward callback runs whatever the result was, and the interstitial handler is discarded,
    // so no interstitial follows the video request.
    std::function<void()> callback = std::move(m_rewardAdCallback);
    m_rewardAdCallback = nullptr;
    m_interstitialAdShowHandler = nullptr;
    if (callback) Ads::Support::RunCallback("AdBreakPopup reward", callback);
    Close(true);
}

void AdBreakPopup::GiveAdWatchedReward() {
    if (m_noRewardOffered) return;
    // Paid straight away, without the payout wait, because the video has already been watched.
    Pay(m_enableRVOption ? m_moneyEarnedRV : m_moneyEarnedInt);
}

void AdBreakPopup::EndAndClose() {
    // The interstitial paths end here, and on them the reward callback is discarded without being
    // run.
    m_rewardAdCallback = nullptr;
    Close(true);
}

void AdBreakPopup::OnDestroy() {
    AdBreakPopupBase::OnDestroy();
    m_noThanksTimer.reset();
    m_autoplayTimer.reset();
    // Gone before the player chose: the request must still end, once.
    if (!m_ended) {
        // Marked before the callback runs, so a video result arriving from inside it is ignored.
        m_ended = true;
        std::function<void()> callback = std::move(m_rewardAdCallback);
        m_rewardAdCallback = nullptr;
        if (callback) Ads::Support::RunCallback("AdBreakPopup gone", callback);
    }
}

}  // namespace VLAds::UI
