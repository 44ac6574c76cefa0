#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ads/BannerTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
struct Color;
}

namespace VLAds::Interface {
class AdsInterface;
}

namespace VLAds::Ads {

class AdsProviderBase;

// The ads component on the persistent "AdsManager" object; the facade forwards
// every ad request of the game to it. The ad subsystem derives the working
// manager from this class. On its own it answers as ads that are not set up
// yet: nothing can show, a rewarded video fails, an interstitial request ends at once.
class AdsManager : public engine::Behaviour {
public:
    // Outcome of a rewarded video handed to the caller.
    enum class VideoResult : int32_t {
        Failed = 0,
        FailedNoInternet = 1,
        Skipped = 2,
        Finished = 3,
    };

    // Makes the manager component on the given object; the ad subsystem sets
    // its own so the start-up adds the working manager.
    using Factory = std::function<engine::Handle<AdsManager>(engine::GameObject& host)>;
    static void SetFactory(Factory factory);
    // The registered kind, or this base when none is registered.
    static engine::Handle<AdsManager> AddTo(engine::GameObject& host);

    AdsManager() = default;

    virtual void Initialise(engine::Handle<Interface::AdsInterface> adsInterface);
    virtual void CoreInitialisationCompleted() {}
    virtual void DoOnApplicationPause(bool isPaused) { (void)isPaused; }
    const std::vector<std::shared_ptr<AdsProviderBase>>& GetProvidersInProject() const { return m_providersToUse; }

    virtual bool CanShowInterstitial(const std::string& location, bool skipCoolDown);
    virtual void TryToShowInterstitial(const std::string& location, std::function<void()> onFinish, bool skipCoolDown);
    virtual void ShowRewardAdAd(const std::string& location, std::function<void(VideoResult)> onFinish);
    virtual void EnableBannerAds(bool enabled) { (void)enabled; }
    virtual bool GetBannerAdsEnabled() { return false; }
    // Pixels the banner takes at the bottom of the screen; 0 without a banner.
    virtual float GetBannersHeight() { return 0.0f; }
    virtual void SetBannerSizeToRegular() {}
    virtual void SetBannerSizeToRectangular() {}
    virtual void SetBannerBackgroundColor(const engine::Color& colour) { (void)colour; }
    virtual void SetBannerSize(BannerSize size) { (void)size; }
    virtual void SetBannerPosition(BannerPosition pos) { (void)pos; }

    template <class T>
    void ShowNativeAd(const std::string& location, T nativeObject, std::function<void()> onAdShowCompleted) {
        ShowNativeAdObject(location, std::any(std::move(nativeObject)), std::move(onAdShowCompleted));
    }

protected:
    virtual void ShowNativeAdObject(const std::string& location, std::any nativeObject,
                                    std::function<void()> onAdShowCompleted);

    engine::Handle<Interface::AdsInterface> m_adsInterface;
    std::vector<std::shared_ptr<AdsProviderBase>> m_providersToUse;
};

}  // namespace VLAds::Ads
