#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/systems/AdPopUpContracts.h"
#include "core/ads/AdSystemBase.h"
#include "core/ads/AdsManager.h"
#include "engine/scene/Handle.h"

namespace VLAds::Ads {

// Rewarded videos for named placements. Every request is answered exactly
// once with a VideoResult; the game pays only on Finished.
class AdSystemRewardVideos : public AdSystemBase, public UI::RewardAdBlockerBase::IDelegate {
public:
    using VideoResult = AdsManager::VideoResult;
    static constexpr const char* AD_UNIT_TYPE_REWARD = "reward";
    static constexpr int ERROR_CODE_NO_INTERNET = 520;
    // Real seconds a provider may take from an accepted show to the video on
    // screen before the request is answered Failed.
    static constexpr double SHOW_START_TIMEOUT = 10.0;

    AdSystemRewardVideos();
    ~AdSystemRewardVideos() override;

    void Initialise(const ProviderList& providers, engine::Handle<Interface::AdsInterface> adsInterface) override;
    void ShowRewardAd(const std::string& location, std::function<void(VideoResult)> onFinish);
    void Tick(double unscaledDt);

    void RetryRewardVideo() override;
    void KillRewardAdBlocker() override;

    void InitialiseProviders(const ProviderList& adsProvider) override;
    std::optional<std::vector<std::string>> GetWaterfallFromAdsPlacementProvider(
        const VLGameSettings::AdsPlacementProviderWaterfall& adsPlacementProvider) override;
    void DealProviderAd() override;
    std::unique_ptr<VLAnalytics::Analytics::AdSchema> GetNewAdSchema() override;
    void SetAdUniqueIDToSchema(VLAnalytics::Analytics::AdSchema& adSchema) override;
    void SetRejectionCause(const std::string& rejectionCauseSystem, const std::string& rejectionCauseMediator) override;

    bool IsInitialised() const { return m_initialised; }
    bool HasWaitingCallback() const { return static_cast<bool>(m_adCallback); }
    engine::Handle<UI::RewardAdBlockerBase> Blocker() const { return m_rewardAdBlocker; }

private:
    bool TryShowProviderAd();
    void ShowRewardAdBlocker();
    void CallRewardCallback(VideoResult result);
    void RemoveRewardAdBlocker();
    // A no-fill attempt answered to the blocker; the request ends when the blocker is done.
    void AnswerBlockerNoFill();
    void Subscribe();
    void Unsubscribe();

    void OnLoaded();
    void OnStarted();
    void OnSkipped();
    void OnRewarded();
    void OnShowFailed(int errorCode, const std::string& error);
    void OnClicked();

    bool m_initialised = false;
    std::function<void(VideoResult)> m_adCallback;
    engine::Handle<Interface::AdsInterface> m_delegate;
    engine::Handle<UI::RewardAdBlockerBase> m_rewardAdBlocker;

    // The request in progress: whether a provider accepted its show and
    // whether its video reached the screen.
    bool m_showAccepted = false;
    bool m_adOnScreen = false;
    double m_sinceShowAccepted = 0.0;
    std::vector<std::function<void()>> m_unsubscribers;
    // A provider's late shown report checks that this system still exists.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

}  // namespace VLAds::Ads
