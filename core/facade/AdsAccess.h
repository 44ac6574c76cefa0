#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/ads/AdsManager.h"
#include "core/json/JsonValue.h"
#include "core/facade/Umbrella.h"
#include "engine/scene/Handle.h"

namespace ZUDiru {

// Ads through the ads manager. Without a manager nothing shows, and a request
// answers at once: the interstitial's finish callback is called and a
// rewarded video reports Failed, so callers never wait for an ad.
class Umbrella::AdsAccess {
public:
    using VideoResult = VLAds::Ads::AdsManager::VideoResult;

    explicit AdsAccess(engine::Handle<VLAds::Ads::AdsManager> adsManager);

    bool CanShowInterstitialAd(const std::string& location) const;
    void ShowInterstitialAd(const std::string& location, std::function<void()> interstitialFinished);
    void ShowRewardAd(const std::string& location, std::function<void(VideoResult)> rewardAdFinished);
    void SetBannerAdsEnabled(bool enabled);
    bool GetBannerAdsEnabled() const;
    float GetBannersHeight() const;
    template <class T>
    void ShowNativeAd(const std::string& location, T nativeObject, std::function<void()> onAdShowCompleted) {
        if (VLAds::Ads::AdsManager* manager = m_adsManager.get())
            manager->ShowNativeAd<T>(location, std::move(nativeObject), std::move(onAdShowCompleted));
    }
    void SetBannerSizeToRegular();
    void SetBannerSizeToRectangular();
    void SetBannerBackgroundColor(const engine::Color& colour);
    // Read even without a manager.
    bool IsAdShowing() const;
    // Provider name -> its waterfall status. Empty without a manager; none when
    // no provider reports a status.
    std::optional<Utils::JsonTable> GetProvidersWaterfallStatus() const;

private:
    engine::Handle<VLAds::Ads::AdsManager> m_adsManager;
};

}  // namespace ZUDiru
