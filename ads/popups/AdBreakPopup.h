#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/systems/AdPopUpContracts.h"
#include "core/ads/AdsManager.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
namespace UI {
class Image;
}
}  // namespace engine

namespace VLLocalisation::Localisation {
class TextWrapper;
}

namespace VLAds::UI {

// The break before an interstitial: it announces the ad and pays coins for
// sitting through it. Depending on the remote settings it plays the
// interstitial by itself after a delay, or offers a collect button, or a
// rewarded video for a larger reward with a no-thanks button shown later.
// Coins for the interstitial are paid only once the interstitial reached
// the screen; a failed or refused interstitial pays nothing.
class AdBreakPopup : public AdBreakPopupBase {
public:
    using VideoResult = Ads::AdsManager::VideoResult;

    static constexpr const char* AD_BREAK_RV_LOCATION = "ad_break_popup";
    static constexpr const char* REWARD_EARNED_CONTEXT = "ad_break_popup";
    static constexpr const char* TEXT_COLLECT = "AdBreakPopup.CollectButton";
    static constexpr const char* TEXT_CONTINUE = "AdBreakPopup.ContinueButton";
    // Real seconds an accepted interstitial may take to reach the screen
    // before its reward is given up.
    static constexpr double PAY_ON_SHOWN_LIMIT = 12.0;

    AdBreakPopup() = default;
    AdBreakPopup(const AdBreakPopup& other);
    ~AdBreakPopup() override;

    void Initialize(std::function<void()> interstitialAdShowHandler, std::function<void()> rewardAdCallback) override;

    void OnRewardAdButtonPressed();
    void OnNoThanksButtonPressed();
    void OnCollectButtonPressed();

    // Template wiring.
    struct Parts {
        engine::Handle<engine::GameObject> rewardButton;
        engine::Handle<engine::GameObject> noThanksButton;
        engine::Handle<engine::GameObject> interstitialRewardCoinDisplay;
        engine::Handle<engine::GameObject> collectButton;
        engine::Handle<VLLocalisation::Localisation::TextWrapper> interstitialRewardText;
        engine::Handle<VLLocalisation::Localisation::TextWrapper> rvRewardText;
        engine::Handle<VLLocalisation::Localisation::TextWrapper> noThanksRewardText;
        engine::Handle<VLLocalisation::Localisation::TextWrapper> collectButtonText;
        engine::Handle<engine::UI::Image> background;
    };
    void SetParts(Parts parts) { m_parts = std::move(parts); }

    // What tests look at.
    int64_t MoneyEarnedInt() const { return m_moneyEarnedInt; }
    int64_t MoneyEarnedRV() const { return m_moneyEarnedRV; }
    bool IsRVOptionOn() const { return m_enableRVOption; }
    bool IsAutoplayTimerRunning() const { return m_autoplayTimer.has_value(); }
    bool IsNoThanksTimerRunning() const { return m_noThanksTimer.has_value(); }

    // The coin reward for a share of the balance: whole tens of coins, the
    // tens rounded halves to even (1234 at 10 % -> 120; 250 at 10 % -> 20).
    static int64_t RewardFor(int64_t money, double percentage, int64_t minimum);

    // One interstitial reward waiting for its ad to reach the screen.
    static bool IsPayoutWaiting();
    static void ResetForTests();

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetAdBreakPopupSettingsValues();
    void SetupBackgroundColourAndTransparency();
    void SetEarningsText();
    void SetCollectButtonText();
    void SetPopupDataIfRVOptionEnabled();
    void TriggerInterstitialAd();
    // Runs the show handler; the interstitial amount is paid when it shows.
    void ShowInterstitialAndPay();
    void GiveAdWatchedReward();
    void OnRewardAdFinished(VideoResult result);
    void EndAndClose();

    std::function<void()> m_interstitialAdShowHandler;
    std::function<void()> m_rewardAdCallback;
    std::optional<double> m_noThanksTimer;  // real seconds left
    std::optional<double> m_autoplayTimer;  // real seconds left
    bool m_ended = false;
    bool m_rewardAdRequested = false;

    bool m_enableRVOption = false;
    bool m_isCollectButtonEnabled = false;
    bool m_noRewardOffered = false;
    int32_t m_minRewardAmountInt = 0;
    int32_t m_minRewardAmountRV = 0;
    int32_t m_backgroundTransparency = 100;
    double m_rewardPercentageInt = 0.0;
    double m_rewardPercentageRV = 0.0;
    std::string m_backgroundColorHexCode;
    int64_t m_autoplayIntAfterMs = 3000;
    int64_t m_delayUntilNoThanksMs = 2000;

    int64_t m_moneyEarnedInt = 0;
    int64_t m_moneyEarnedRV = 0;

    Parts m_parts;
};

}  // namespace VLAds::UI
