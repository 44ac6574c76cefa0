#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ads/AdSystemBase.h"
#include "core/ads/BannerTypes.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace VLAds::Ads {

// One banner at the screen's edge while the game wants banners and ads are
// on: loaded through the winning provider, with a background behind it,
// reloaded after a wait that starts at 10 s and doubles until a banner loads.
class AdSystemBanners : public AdSystemBase {
public:
    using BannerPosition = Ads::BannerPosition;
    using BannerSize = Ads::BannerSize;
    static constexpr double AD_RELOAD_WAIT_TIME = 10.0;

    AdSystemBanners();
    ~AdSystemBanners() override;

    void Initialise(const ProviderList& providers, engine::Handle<Interface::AdsInterface> adsInterface) override;
    // Ads on and the game's banner toggle on.
    bool BannersEnabled() const { return m_adsEnabled && m_bannerAdsEnabled; }
    void EnableBannerAds(bool enabled);
    virtual float GetBannerHeight() { return m_maxBannersHeight; }
    void SetBannerSizeToRegular() { SetBannerSize(BannerSize::REGULAR); }
    void SetBannerSizeToRectangular() { SetBannerSize(BannerSize::RECTANGULAR); }
    void SetBannerSize(BannerSize size);
    void SetBannerPosition(BannerPosition pos);
    void SetBannerBackgroundColor(const engine::Color& color);
    // Every frame, with the unscaled frame time: the reload wait.
    void Tick(double unscaledDt);

    void InitialiseProviders(const ProviderList& adsProvider) override;
    void SetAdsEnabled(bool enabled) override;
    void ProductsStateUpdated() override { LoadBanner(); }
    std::optional<std::vector<std::string>> GetWaterfallFromAdsPlacementProvider(
        const VLGameSettings::AdsPlacementProviderWaterfall& adsPlacementProvider) override;
    void DealProviderAd() override;
    std::unique_ptr<VLAnalytics::Analytics::AdSchema> GetNewAdSchema() override;

    void LoadBanner();
    bool IsReloadWaiting() const { return m_reloadWait.has_value(); }
    double ReloadTime() const { return m_adReloadTime; }
    bool IsBannerLoadingOrShowing() const { return m_bannerLoadingOrShowing; }
    bool IsBannerLoaded() const { return m_bannerLoaded; }
    engine::Handle<engine::GameObject> Background() const { return m_bannerBackground; }
    // Listeners the background waits with on the banner-loaded event (0 or 1).
    int BackgroundWaits() const { return m_backgroundToken != 0 ? 1 : 0; }

private:
    void SelectPossibleWinningAdProviderFromWaterfall();
    void StartBannerCoroutine();
    void DestroyBanner();
    void ShowBannerBackground();
    void StopBackgroundWait();
    void Subscribe();
    void Unsubscribe();

    void OnLoaded();
    void OnLoadFailed(const std::string& error);
    void OnClicked();
    void OnScreenPresented();
    void OnScreenDismissed();
    void OnFullscreenStarted(const std::string& adsProviderName);
    void OnFullscreenFinished();

    engine::Handle<Interface::AdsInterface> m_delegate;
    bool m_initialised = false;
    bool m_bannerAdsEnabled = false;
    bool m_bannerLoadingOrShowing = false;
    bool m_bannerLoaded = false;
    double m_adReloadTime = AD_RELOAD_WAIT_TIME;
    float m_maxBannersHeight = 0.0f;
    engine::Handle<engine::GameObject> m_bannerBackground;
    // The reload wait: real seconds left, then a wait while a full-screen ad is pending.
    std::optional<double> m_reloadWait;
    bool m_bannerDestroyedOnAdPlayed = false;
    uint64_t m_backgroundToken = 0;
    std::vector<std::function<void()>> m_unsubscribers;
};

}  // namespace VLAds::Ads
