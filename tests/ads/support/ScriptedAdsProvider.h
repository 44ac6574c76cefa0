#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ads/AdsProviderBase.h"
#include "core/ads/CoreCompetitorImpressionData.h"
#include "core/ads/CoreMediatorImpressionData.h"

namespace adstest {

// What a scripted show ends in. Answers come from Tick, never from inside Show.
enum class ShowOutcome {
    Complete,      // interstitial: started, then finished; rewarded video: started, then rewarded
    Skip,          // rewarded video: started, then closed without a reward
    DisplayFail,   // the show-failed event (rewarded: error code 1)
    NoInternet,    // rewarded: show failed with error code 520
    LoadFail,      // interstitial: the load-failed event instead of a show
    Silent,        // nothing ever comes back
};

enum class LoadOutcome { Fill, NoFill, Failure, Silent };

// A provider driven by a script, on the time its Tick is given (the stepped clock
// through the ads manager, or by hand). Keeps a journal of every call.
class ScriptedAdsProvider : public VLAds::Ads::AdsProviderBase {
public:
    explicit ScriptedAdsProvider(std::string name = "Scripted");

    // --- script
    bool interstitialReady = true;
    bool rewardedAvailable = true;
    ShowOutcome interstitialOutcome = ShowOutcome::Complete;
    ShowOutcome rewardedOutcome = ShowOutcome::Complete;
    double latency = 0.0;        // seconds from a call to its first answer
    double adLength = 1.0;       // seconds an ad stays on screen
    LoadOutcome bannerLoad = LoadOutcome::Fill;
    float bannerHeight = 150.0f;
    std::optional<double> interstitialRevenue;
    std::optional<double> rewardRevenue;
    std::optional<double> bannerRevenue;
    std::string interstitialJson;
    int waterfallIndex = -1;
    bool throwOnConsent = false;

    // --- what happened
    std::vector<std::string> journal;
    int initCalls = 0;
    int tickCalls = 0;
    std::optional<VLAds::Ads::CoreCompetitorImpressionData> lastCompetitor;
    bool JournalHas(const std::string& entry) const;
    int Count(const std::string& entry) const;

    // Runs answers that are due after this many more seconds.
    void Advance(double seconds);
    void Later(double delay, std::function<void()> fn);
    size_t PendingAnswers() const { return m_pending.size(); }

    // --- provider
    void Init(engine::Handle<engine::GameObject> parentObject) override;
    int GetWaterfallIndex() override { return waterfallIndex; }
    bool IsInterstitialReady() override { return interstitialReady; }
    void ShowInterstitial(const std::string& location, std::function<void()> adShowCalledCallback) override;
    bool IsRewardedVideoAvailable(const std::string& location) override;
    void ShowRewardedVideo(const std::string& location, std::function<void()> adShowCalledCallback) override;
    void OnPauseChanged(bool isPaused) override;
    void Tick(float time) override;
    void LoadBanner() override;
    void SetBannerPosition(VLAds::Ads::BannerPosition pos) override;
    void SetBannerSize(VLAds::Ads::BannerSize size) override;
    void SetBannerBackgroundColor(const engine::Color& color) override;
    void DestroyBanner() override;
    void SetConsent(bool consented) override;
    void LoadNativeAd() override;
    void DestroyNative() override;
    void SetBannersVisible(bool visible) override;
    std::string GetProviderName() override { return m_name; }
    float GetBannerHeight() override { return bannerHeight; }
    void ClearInterstitial() override;
    Impression GetCoreInterstitialImpressionData() override;
    Impression GetCoreRewardImpressionData() override;
    Impression GetCoreBannerImpressionData() override;
    Impression GetCoreNativeImpressionData() override { return nullptr; }
    void SetCompetitorDataInterstitial(const VLAds::Ads::CoreCompetitorImpressionData& data) override;
    void SetCompetitorDataRewarded(const VLAds::Ads::CoreCompetitorImpressionData& data) override;
    void SetCompetitorDataBanner(const VLAds::Ads::CoreCompetitorImpressionData& data) override;
    void SetCompetitorDataNative(const VLAds::Ads::CoreCompetitorImpressionData& data) override;

    using AdsProviderBase::IsProvidingBanner;
    using AdsProviderBase::IsProvidingInterstitials;
    using AdsProviderBase::IsProvidingNative;
    using AdsProviderBase::IsProvidingRewardVideo;

protected:
    void ShowNativeAdObject(const std::string& location, std::any nativeObject,
                            std::function<void()> adShowCalledCallback) override;

private:
    Impression MakeImpression(VLAds::Ads::AdFormat format, const std::string& word,
                              const std::optional<double>& revenue, const std::string& json) const;

    struct Pending {
        double due;
        uint64_t order;
        std::function<void()> fn;
    };
    std::string m_name;
    double m_now = 0.0;
    uint64_t m_order = 0;
    int m_impressionSerial = 0;
    std::vector<Pending> m_pending;
};

}  // namespace adstest
