#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/mediation/MAXAdProviderUtils.h"
#include "core/ads/AdFormat.h"
#include "core/ads/CoreMediatorImpressionData.h"
#include "engine/runtime/Event.h"
#include "engine/tasks/Task.h"
#include "platform/mediation/MediationSdk.h"

namespace VLAds::Ads {

class AdsProviderMAX;

// What the interstitial and rewarded halves of the mediation provider share:
// the ad-unit waterfall from the settings, its loads with one retry timer and
// an exponential back-off, the best loaded entry and the record of the ad on
// screen.
class MAXFullscreenProvider {
public:
    virtual ~MAXFullscreenProvider();
    MAXFullscreenProvider(const MAXFullscreenProvider&) = delete;
    MAXFullscreenProvider& operator=(const MAXFullscreenProvider&) = delete;

    void UpdateWaterfallData();
    // Asks the SDK to load every ad unit that has no ad ready and is not
    // already loading.
    void LoadAd();
    void UpdateBestWaterfallIndex();
    bool IsAdReady();
    virtual void ShowAd(const std::string& placement) = 0;
    void OnGameSettingsUpdated();
    void OnPauseChanged(bool isPaused);
    MaxWaterfall GetWaterfallStatus() const;
    MaxWaterfall GetWaterfallHistory() const { return m_waterfallHistory; }
    // Runs action after time seconds of game time, unless this provider is gone.
    engine::Coroutine WaitAndDo(float time, std::function<void()> action, bool realTime = false);

    int BestWaterfallIndex = -1;
    // The record of the ad being shown (an empty one when none).
    MAXImpressionRecord CurrentImpressionData;
    // The record of the ad that would be shown next; an empty one (not kept) when none.
    MAXImpressionRecord PendingImpressionData() const;

    int RetryAttempt() const { return m_retryAttempt; }
    bool IsRetryPending() const { return m_retry.IsRunning(); }
    // The delay before the next retry after this many failures in a row.
    static float RetryDelaySeconds(int retryAttempt);

protected:
    MAXFullscreenProvider(AdsProviderMAX& adsProvider, MAXAdProviderUtils::WaterfallList list, AdFormat format);
    // The end of construction: waterfall, subscriptions, first load.
    void Start();

    platform::mediation::MediationSdk& Sdk() const { return platform::mediation::MediationSdk::Instance(); }
    // The entry count when multiple waterfalls are off.
    virtual int SingleCount() const = 0;
    virtual bool SdkIsReady(const std::string& adUnit) const = 0;
    virtual void SdkLoad(const std::string& adUnit) = 0;
    virtual void LogLoad(const std::string& adUnit) = 0;
    virtual void LogBestIndex(int before, int after) = 0;
    virtual void RaiseLoadStarted() = 0;
    virtual void SubscribeSdk() = 0;

    // A load failure: when no retry is waiting, counts a failed round and starts the one retry timer.
    void ScheduleRetry();
    // An ad unit loaded: the back-off starts again and its record is filled.
    MAXImpressionRecord RecordLoaded(const std::string& adUnit, const platform::mediation::AdInfo& info);
    // The waterfall entry of an ad unit; -1 when none.
    int IndexOf(const std::string& adUnit) const;
    // The entry of this ad unit gets a new empty record.
    void ClearWaterfallIndex(const std::string& adUnit);
    // Revenue paid for the ad on screen: record, analytics, hub.
    void RevenuePaid(const platform::mediation::AdInfo& info, const char* logPrefix);
    // The mediation provider's auction record of the ad on screen.
    std::shared_ptr<const CoreMediatorImpressionData> ShownImpression() const;
    void StopTask(engine::Coroutine& task);

    AdsProviderMAX& m_adsProvider;
    MAXAdProviderUtils::WaterfallList m_list;
    AdFormat m_format;
    std::string m_currentAdLocation;
    std::optional<MaxWaterfall> m_waterfallData;
    MaxWaterfall m_waterfallHistory;
    int m_retryAttempt = 0;
    engine::Coroutine m_retry;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<std::function<void()>> m_unsubscribe;
    engine::EventToken m_settingsToken = 0;
};

// The interstitial half of the mediation provider.
class MAXInterstitialsProvider : public MAXFullscreenProvider {
public:
    explicit MAXInterstitialsProvider(AdsProviderMAX& adsProvider);

    void ShowAd(const std::string& placement) override;
    // Without an ad unit, the one of the ad on screen.
    void AdAttemptCompleted(const std::string& adUnitId);
    void ClearCurrentAd();

    void OnInterstitialLoadedEvent(const std::string& adUnit, const platform::mediation::AdInfo& info);
    void OnInterstitialLoadFailedEvent(const std::string& adUnit, const platform::mediation::AdError& error);
    void OnInterstitialDisplayedEvent(const std::string& adUnit, const platform::mediation::AdInfo& info);
    void OnInterstitialClickedEvent(const std::string& adUnit, const platform::mediation::AdInfo& info);
    void OnInterstitialHiddenEvent(const std::string& adUnit, const platform::mediation::AdInfo& info);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnit, const platform::mediation::AdError& error,
                                              const platform::mediation::AdInfo& info);
    void OnInterstitialAdRevenuePaidEvent(const std::string& adUnit, const platform::mediation::AdInfo& info);

protected:
    int SingleCount() const override;
    bool SdkIsReady(const std::string& adUnit) const override { return Sdk().IsInterstitialReady(adUnit); }
    void SdkLoad(const std::string& adUnit) override { Sdk().LoadInterstitial(adUnit); }
    void LogLoad(const std::string& adUnit) override;
    void LogBestIndex(int before, int after) override;
    void RaiseLoadStarted() override;
    void SubscribeSdk() override;
};

// The rewarded half of the mediation provider. A closed video counts as
// watched when its reward arrives before the close or within
// AD_REWARD_MAX_WAIT_TIME (real seconds) after it; otherwise as skipped.
class MAXRewardVideosProvider : public MAXFullscreenProvider {
public:
    static constexpr float AD_REWARD_MAX_WAIT_TIME = 0.5f;

    explicit MAXRewardVideosProvider(AdsProviderMAX& adsProvider);

    void ShowAd(const std::string& placement) override;
    void AdAttemptCompleted();
    void WaitBeforeSkippingAd();
    void RewardWatchedAd();
    void ClearAdFlags();
    bool IsAdRewarded() const { return m_isAdRewarded; }
    bool IsAdClosed() const { return m_isAdClosed; }

    void OnRewardedAdLoadedEvent(const std::string& adUnit, const platform::mediation::AdInfo& info);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnit, const platform::mediation::AdError& error);
    void OnRewardedAdDisplayedEvent(const std::string& adUnit, const platform::mediation::AdInfo& info);
    void OnRewardedAdClickedEvent(const std::string& adUnit, const platform::mediation::AdInfo& info);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnit, const platform::mediation::AdInfo& info);
    void OnRewardedAdHiddenEvent(const std::string& adUnit, const platform::mediation::AdInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnit, const platform::mediation::AdError& error,
                                          const platform::mediation::AdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnit, const platform::mediation::Reward& reward,
                                         const platform::mediation::AdInfo& info);

protected:
    int SingleCount() const override;
    bool SdkIsReady(const std::string& adUnit) const override { return Sdk().IsRewardedAdReady(adUnit); }
    void SdkLoad(const std::string& adUnit) override { Sdk().LoadRewardedAd(adUnit); }
    void LogLoad(const std::string& adUnit) override;
    void LogBestIndex(int before, int after) override;
    void RaiseLoadStarted() override;
    void SubscribeSdk() override;

private:
    bool m_isAdRewarded = false;
    bool m_isAdClosed = false;
    engine::Coroutine m_skipWait;
};

}  // namespace VLAds::Ads
