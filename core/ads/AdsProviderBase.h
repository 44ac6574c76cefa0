#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ads/BannerTypes.h"
#include "core/json/JsonValue.h"
#include "engine/math/Color.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

namespace VLAds::Ads {

struct CoreAdImpressionData;
struct CoreMediatorImpressionData;
struct CoreCompetitorImpressionData;

// One ad network or mediator. The format systems call a provider only through
// the virtual operations; a provider reports back only through the shared
// static events below, so a listener cannot tell which provider raised one.
class AdsProviderBase {
public:
    using Factory = std::function<std::shared_ptr<AdsProviderBase>()>;
    using Impression = std::shared_ptr<const CoreMediatorImpressionData>;

    virtual ~AdsProviderBase() = default;

    // Provider kinds of the program, in registration order. Each kind registers
    // once; a second registration of the same key replaces the factory in place.
    static void RegisterProviderKind(const std::string& key, Factory factory);
    static void ClearProviderKindsForTests();
    // One fresh instance of every registered kind.
    static std::vector<std::shared_ptr<AdsProviderBase>> GetAllProjectProviders();
    // Name equality; an absent provider has no name, so two absent ones match.
    static bool DoProvidersNamesMatch(AdsProviderBase* first, AdsProviderBase* second);

    // --- operations with a base behaviour
    virtual void Init(engine::Handle<engine::GameObject> parentObject) { (void)parentObject; }
    virtual void OnAdsManagerEnabled() {}
    virtual void OnAdsManagerDisabled() {}
    virtual bool IsForcedOverMediators() { return false; }
    virtual int GetWaterfallIndex() { return -1; }
    virtual bool IsInterstitialReady() { return true; }
    virtual bool IsNativeReady() { return false; }
    virtual void DealInterstial() { m_providingInt = true; }
    virtual void DealRewards() { m_providingRV = true; }
    virtual void DealBanners() { m_providingBanner = true; }
    virtual void DealNatives() { m_providingNative = true; }
    // The provider runs adShowCalledCallback once it has asked its SDK to show.
    virtual void ShowInterstitial(const std::string& location, std::function<void()> adShowCalledCallback) {
        (void)location;
        (void)adShowCalledCallback;
    }
    virtual bool IsInterstitialPlacementCapped(const std::string& location) {
        (void)location;
        return false;
    }
    virtual bool IsRewardedVideoAvailable(const std::string& location) {
        (void)location;
        return true;
    }
    virtual void ShowRewardedVideo(const std::string& location, std::function<void()> adShowCalledCallback) {
        (void)location;
        (void)adShowCalledCallback;
    }
    virtual void OnPauseChanged(bool isPaused) { (void)isPaused; }
    // Every frame, with the unscaled frame time in seconds.
    virtual void Tick(float time) { (void)time; }
    virtual void LoadBanner() {}
    virtual void SetBannerPosition(BannerPosition pos) { (void)pos; }
    virtual void SetBannerSize(BannerSize size) { (void)size; }
    virtual void SetBannerBackgroundColor(const engine::Color& color) { (void)color; }
    virtual void DestroyBanner() {}
    virtual void SetConsent(bool consented) { (void)consented; }
    virtual void LoadNativeAd() {}
    template <class T>
    void ShowNativeAd(const std::string& location, T nativeObject, std::function<void()> adShowCalledCallback) {
        ShowNativeAdObject(location, std::any(std::move(nativeObject)), std::move(adShowCalledCallback));
    }
    virtual void DestroyNative() {}
    virtual bool IsNativeAdAvailable(const std::string& location) {
        (void)location;
        return false;
    }
    // The provider's waterfall status for diagnostics; none when it has no status to give.
    virtual std::optional<ZUDiru::Utils::JsonTable> GetWaterfallStatusData() { return std::nullopt; }

    // --- operations every kind implements
    virtual void SetBannersVisible(bool visible) = 0;
    virtual std::string GetProviderName() = 0;
    // Pixels.
    virtual float GetBannerHeight() = 0;
    virtual void ClearInterstitial() = 0;
    // The loaded impression of each format; none when nothing is loaded.
    virtual Impression GetCoreInterstitialImpressionData() = 0;
    virtual Impression GetCoreRewardImpressionData() = 0;
    virtual Impression GetCoreBannerImpressionData() = 0;
    virtual Impression GetCoreNativeImpressionData() = 0;
    virtual void SetCompetitorDataInterstitial(const CoreCompetitorImpressionData& competitorData) = 0;
    virtual void SetCompetitorDataRewarded(const CoreCompetitorImpressionData& competitorData) = 0;
    virtual void SetCompetitorDataBanner(const CoreCompetitorImpressionData& competitorData) = 0;
    virtual void SetCompetitorDataNative(const CoreCompetitorImpressionData& competitorData) = 0;

    // --- the shared provider events, in declaration order, each with its raiser
    static engine::Event<> OnInterstitialAdReadyEvent;
    static engine::Event<> OnInterstitialAdLoadEvent;
    static engine::Event<const std::string&> OnInterstitialAdLoadFailedEvent;  // error
    static engine::Event<> OnInterstitialAdShowSucceededEvent;
    static engine::Event<const std::string&> OnInterstitialAdShowFailedEvent;  // error
    static engine::Event<const std::string&> OnInterstitialAdClickedEvent;     // location
    static engine::Event<const CoreAdImpressionData&> OnInterstitialAdStartedEvent;
    static engine::Event<const std::string&> OnInterstitialAdFinishedEvent;  // ad unit
    static engine::Event<> OnBannerAdLoadedEvent;
    static engine::Event<const std::string&> OnBannerAdLoadFailedEvent;  // error
    static engine::Event<> OnBannerAdClickedEvent;
    static engine::Event<> OnBannerAdScreenPresentedEvent;
    static engine::Event<> OnBannerAdScreenDismissedEvent;
    static engine::Event<> OnBannerAdLeftApplicationEvent;
    static engine::Event<> OnRewardedAdLoadEvent;
    static engine::Event<> OnRewardedVideoAdLoadedEvent;
    static engine::Event<const CoreAdImpressionData&> OnRewardedVideoAdStartedEvent;
    static engine::Event<> OnRewardedVideoAdRewardedEvent;
    static engine::Event<int, const std::string&> OnRewardedVideoAdShowFailedEvent;  // code, error
    static engine::Event<const std::string&> OnRewardedVideoAdClickedEvent;          // location
    static engine::Event<> OnRewardedVideoAdSkippedEvent;
    static engine::Event<> OnNativeAdLoadedEvent;
    static engine::Event<const std::string&> OnNativeAdLoadFailedEvent;  // error
    static engine::Event<> OnNativeAdShowSucceededEvent;
    static engine::Event<> OnNativeAdClickedEvent;
    static engine::Event<> OnNativeAdStartedEvent;
    static engine::Event<const std::string&> OnNativeAdFinishedEvent;  // ad unit

    static void OnInterstitialAdReady();
    static void OnInterstitialAdLoad();
    static void OnInterstitialAdLoadFailed(const std::string& error);
    static void OnInterstitialAdShowSucceeded();
    static void OnInterstitialAdShowFailed(const std::string& error);
    static void OnInterstitialAdClicked(const std::string& location);
    static void OnInterstitialAdStarted(const CoreAdImpressionData& data);
    static void OnInterstitialAdFinished(const std::string& adUnit);
    static void OnBannerAdLoaded();
    static void OnBannerAdLoadFailed(const std::string& error);
    static void OnBannerAdClicked();
    static void OnBannerAdScreenPresented();
    static void OnBannerAdScreenDismissed();
    static void OnBannerAdLeftApplication();
    static void OnRewardedAdLoad();
    static void OnRewardedVideoAdLoaded();
    static void OnRewardedVideoAdStarted(const CoreAdImpressionData& data);
    static void OnRewardedVideoAdRewarded();
    static void OnRewardedVideoAdShowFailed(int errorCode, const std::string& error);
    static void OnRewardedVideoAdClicked(const std::string& location);
    static void OnRewardedVideoAdSkipped();
    static void OnNativeAdLoaded();
    static void OnNativeAdLoadFailed(const std::string& error);
    static void OnNativeAdShowSucceeded();
    static void OnNativeAdClicked();
    static void OnNativeAdStarted();
    static void OnNativeAdFinished(const std::string& adUnit);

    // Drops every listener of every provider event.
    static void ResetForTests();

protected:
    virtual void ShowNativeAdObject(const std::string& location, std::any nativeObject,
                                    std::function<void()> adShowCalledCallback) {
        (void)location;
        (void)nativeObject;
        (void)adShowCalledCallback;
    }

    bool IsProvidingInterstitials() const { return m_providingInt; }
    bool IsProvidingRewardVideo() const { return m_providingRV; }
    bool IsProvidingBanner() const { return m_providingBanner; }
    bool IsProvidingNative() const { return m_providingNative; }

private:
    bool m_providingInt = false;
    bool m_providingBanner = false;
    bool m_providingRV = false;
    bool m_providingNative = false;
};

}  // namespace VLAds::Ads
