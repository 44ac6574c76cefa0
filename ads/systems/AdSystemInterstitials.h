#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ads/AdSystemBase.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Handle.h"

namespace ZUDiru::UI {
class PopUpBase;
}

namespace VLAds::UI {
class AdBreakPopupBase;
}

namespace VLAds::Ads {

class AdsCoolDownManager;

// Interstitials at named break points of the game. A request ends by running
// its caller's callback exactly once: when the ad finished or failed, when it
// was refused, when nothing could be shown, or when the provider stays silent.
class AdSystemInterstitials : public AdSystemBase {
public:
    static constexpr const char* AD_UNIT_TYPE_INTERSTITIAL = "interstitial";
    static constexpr const char* SPLASH_INTERSTITIAL_LOCATION = "splash_interstitial";
    static constexpr double INTERSTITIAL_CLEAR_POP_UP_WAIT_TIME = 0.5;
    // Real seconds a provider may take from an accepted show to the ad on screen.
    static constexpr double SHOW_START_TIMEOUT = 10.0;

    AdSystemInterstitials();
    ~AdSystemInterstitials() override;

    void Initialise(const ProviderList& providers, engine::Handle<Interface::AdsInterface> adsInterface) override;
    bool CanShowInterstitial(const std::string& location, bool skipCoolDown);
    void TryToShowInterstitial(const std::string& location, std::function<void()> onFinish, bool skipCoolDown);
    // Every frame, with the unscaled frame time: the clear pop-up's wait, the
    // deferred second interstitial and the show time-out.
    void Tick(double unscaledDt);

    void InitialiseProviders(const ProviderList& adsProvider) override;
    void SetAdsEnabled(bool enabled) override;
    std::optional<std::vector<std::string>> GetWaterfallFromAdsPlacementProvider(
        const VLGameSettings::AdsPlacementProviderWaterfall& adsPlacementProvider) override;
    void DealProviderAd() override;
    std::unique_ptr<VLAnalytics::Analytics::AdSchema> GetNewAdSchema() override;
    void SetAdUniqueIDToSchema(VLAnalytics::Analytics::AdSchema& adSchema) override;
    void SetRejectionCause(const std::string& rejectionCauseSystem, const std::string& rejectionCauseMediator) override;

    bool IsInitialised() const { return m_initialised; }
    bool HasWaitingCallback() const { return static_cast<bool>(m_adCallback); }
    bool ShowConsecutiveAd() const { return m_showConsecutiveAd; }
    AdsCoolDownManager* CoolDownManager() const { return m_adsCoolDownManager.get(); }
    bool IsClearPopUpTimerRunning() const { return m_clearPopUpTimer.has_value(); }
    engine::Handle<ZUDiru::UI::PopUpBase> ClearPopUp() const { return m_clearInterstitialPopUp; }
    engine::Handle<UI::AdBreakPopupBase> AdBreakPopup() const { return m_adBreakPopup; }
    // The clear pop-up was closed.
    void ClearInterstitialAd();

private:
    void ShowInterstitialAd(std::string rejectionCauseSystem, std::string rejectionCauseMediator);
    bool TryShowProviderAd(std::string& rejectionCauseMediator);
    bool CanShowAdBreakPopup(bool canShowAdBreakPopup, bool providerReady);
    void ShowAdBreakPopup(std::function<void()> show);
    void StartClearPopUpTimer();
    void ShowClearPopUp();
    void CallInterstitialCallback();
    void ClearInterstitialClearPopUp();
    void ClearAdBreakPopup();
    void CheckProbabilityForConsecutiveAd();
    void OnGameStarted();
    void TryShowSplashAd();
    bool CanShowSplashAd();
    void Subscribe();
    void Unsubscribe();

    void OnReady();
    void OnLoadFailed(const std::string& error);
    void OnShowSucceeded();
    void OnShowFailed(const std::string& error);
    void OnClicked(const std::string& location);
    void OnStarted();
    void OnFinished();

    bool m_initialised = false;
    bool m_showConsecutiveAd = false;
    bool m_isGameStarted = false;
    bool m_isSplashAdShowAttempted = false;
    engine::Handle<Interface::AdsInterface> m_delegate;
    std::function<void()> m_adCallback;
    std::unique_ptr<AdsCoolDownManager> m_adsCoolDownManager;
    std::optional<double> m_clearPopUpTimer;  // real seconds left
    engine::Handle<ZUDiru::UI::PopUpBase> m_clearInterstitialPopUp;
    engine::Handle<UI::AdBreakPopupBase> m_adBreakPopup;

    // The request in progress: its number, whether a provider accepted its
    // show, and whether its ad reached the screen.
    uint64_t m_requestId = 0;
    bool m_showAccepted = false;
    bool m_adOnScreen = false;
    double m_sinceShowAccepted = 0.0;
    // A second interstitial waits for the next frame, after the first one's
    // hidden and finished reports have all gone out.
    std::function<void()> m_deferredSecondRequest;
    int32_t m_deferredAtFrame = 0;

    std::vector<std::function<void()>> m_unsubscribers;
    engine::EventToken m_gameStartedToken = 0;
    // What is handed out (pop-up actions, a provider's shown report) checks
    // that this system still exists.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
    std::weak_ptr<int> Life() const { return m_life; }
};

}  // namespace VLAds::Ads
