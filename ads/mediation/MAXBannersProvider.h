/*
 * Declares the class that runs the banners of one waterfall. Its state is a list of entries plus
 * two positions in it, the best one and the one last shown, which can differ between a load and
 * the next ShowAds. The On... handlers are driven by SDK callbacks, and the rest by the owner or
 * by game events.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/mediation/MAXAdProviderUtils.h"
#include "core/ads/BannerTypes.h"
#include "engine/math/Color.h"
#include "engine/runtime/Event.h"
#include "platform/mediation/MediationSdk.h"

namespace VLAds::Ads {

// A forward declaration is enough, as only a reference is held here.
class AdsProviderMAX;

// The banner half of the mediation provider: one SDK banner per ad unit of
// its waterfall, the loaded one with the highest revenue shown, nothing shown
// while a full-screen ad plays.
class MAXBannersProvider {
public:
    explicit MAXBannersProvider(AdsProviderMAX& adsProvider);
    ~MAXBannersProvider();
    // Not copyable, because the subscribed handlers hold this object's address.
    MAXBannersProvider(const MAXBannersProvider&) = delete;
    MAXBannersProvider& operator=(const MAXBannersProvider&) = delete;

    void UpdateWaterfallData();
    void InitialiseBanners();
    void UpdateBestWaterfallIndex();
    void ShowAds();
    void StopAds();
    void SetBannersVisible(bool visible);
    void SetBannerPosition(BannerPosition pos);
    void SetBackgroundColor(const engine::Color& color);
    MaxWaterfall GetWaterfallStatus() const;
    MaxWaterfall GetWaterfallHistory() const { return m_waterfallHistory; }
    void OnGameSettingsUpdated();
    void HandleFullScreenAdStartedEvent(const std::string& providerName);
    void HandleFullScreenAdFinishedEvent();

    void OnBannerLoadedEvent(const std::string& adUnit, const platform::mediation::AdInfo& info);
    void OnBannerLoadFailedEvent(const std::string& adUnit, const platform::mediation::AdError& error);
    void OnBannerClickedEvent(const std::string& adUnit, const platform::mediation::AdInfo& info);
    void OnBannerCollapsedEvent(const std::string& adUnit, const platform::mediation::AdInfo& info);
    void OnBannerExpandedEvent(const std::string& adUnit, const platform::mediation::AdInfo& info);
    void OnBannerRevenuePaidEvent(const std::string& adUnit, const platform::mediation::AdInfo& info);

    // A position in m_waterfallData, or -1 when no loaded entry has a revenue.
    int BestWaterfallIndex = -1;
    // The record of the banner on screen; null once the banner was destroyed.
    MAXImpressionRecord CurrentImpressionData;
    int CurrentWaterfall() const { return m_currentWaterfall; }
    bool BannerHasBeenDestroyed() const { return m_bannerHasBeenDestroyed; }
    bool IsFullScreenAdShowing() const { return m_isFullScreenAdShowing; }
    platform::mediation::BannerPosition Position() const { return m_bannerPosition; }

private:
    platform::mediation::MediationSdk& Sdk() const { return platform::mediation::MediationSdk::Instance(); }
    int IndexOf(const std::string& adUnit) const;
    void CreateSdkBanner(const std::string& adUnit);

    // Not owned; it must outlive this object, since the revenue handler calls it.
    AdsProviderMAX& m_adsProvider;
    // None until settings have given a waterfall; an empty list means settings were there but no
    // unit qualified.
    std::optional<MaxWaterfall> m_waterfallData;
    MaxWaterfall m_waterfallHistory;
    platform::mediation::BannerPosition m_bannerPosition = platform::mediation::BannerPosition::BottomCenter;
    // Position of the banner last shown, -1 before the first and after StopAds destroys it.
    int m_currentWaterfall = -1;
    // Tells ShowAds to create an SDK banner instead of showing an existing one; a successful load
    // clears it.
    bool m_bannerHasBeenDestroyed = false;
    bool m_isFullScreenAdShowing = false;
    // One call per group of subscriptions, run by the destructor.
    std::vector<std::function<void()>> m_unsubscribe;
};

}  // namespace VLAds::Ads
