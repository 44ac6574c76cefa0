/*
 * Declares the manager that stands between the game and the ad formats: the game's calls arrive
 * through the AdsManager overrides, and the manager owns one system object per format. Setting up
 * those systems is a start-up step of its own, InitialiseAdSystems, so the manager can exist
 * before they are ready; AdSystemsInitialised tells the two states apart. Providers are shared
 * objects, while the systems belong to the manager alone. The consent and no-ads tokens tie it to
 * events raised elsewhere.
 */
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/manager/AdsProviderChecker.h"
#include "core/ads/AdsManager.h"
#include "engine/runtime/Event.h"

namespace VLAds::Ads {

// Names alone are enough here, because the header only holds pointers to these types. Code that
// calls into a system needs its full definition.
class AdSystemInterstitials;
class AdSystemRewardVideos;
class AdSystemBanners;
class AdSystemNative;
class AdSystemBase;

// The working ads component: the four format systems, the providers the
// remote waterfalls name, and what the game asks of them.
class GameAdsManager : public AdsManager {
public:
    GameAdsManager();
    // Must be defined where the four system types are complete, since unique_ptr cannot delete an
    // incomplete type.
    ~GameAdsManager() override;
    GameAdsManager(const GameAdsManager&) = delete;
    GameAdsManager& operator=(const GameAdsManager&) = delete;

    // Makes the start-up add this manager.
    static void Install();
    // Makes the ads interface on the manager's object when the start-up
    // object brings none (the game's code-built ad pop-ups).
    using InterfaceMaker = std::function<engine::Handle<Interface::AdsInterface>(engine::GameObject& host)>;
    static void SetInterfaceMaker(InterfaceMaker maker);

    void Initialise(engine::Handle<Interface::AdsInterface> adsInterface) override;
    void CoreInitialisationCompleted() override;
    void DoOnApplicationPause(bool isPaused) override;

    bool CanShowInterstitial(const std::string& location, bool skipCoolDown) override;
    void TryToShowInterstitial(const std::string& location, std::function<void()> onFinish, bool skipCoolDown) override;
    void ShowRewardAdAd(const std::string& location, std::function<void(VideoResult)> onFinish) override;
    void EnableBannerAds(bool enabled) override;
    bool GetBannerAdsEnabled() override;
    float GetBannersHeight() override;
    void SetBannerSizeToRegular() override;
    void SetBannerSizeToRectangular() override;
    void SetBannerBackgroundColor(const engine::Color& colour) override;
    void SetBannerSize(BannerSize size) override;
    void SetBannerPosition(BannerPosition pos) override;

    // These four lend out the manager's own objects. The pointer is null while the system has not
    // been made, and the caller must not delete it.
    AdSystemInterstitials* Interstitials() const { return m_intsSystem.get(); }
    AdSystemRewardVideos* RewardVideos() const { return m_rvsSystem.get(); }
    AdSystemBanners* Banners() const { return m_bannersSystem.get(); }
    AdSystemNative* Native() const { return m_nativeSystem.get(); }
    bool AdSystemsInitialised() const { return m_adSystemsInitialised; }

    // The start-up step (queued at priority 3).
    void InitialiseAdSystems();

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The native object travels as std::any, so its type stays out of this interface. The receiver
    // has to cast to exactly the stored type; a value any_cast to another one throws.
    void ShowNativeAdObject(const std::string& location, std::any nativeObject,
                            std::function<void()> onAdShowCompleted) override;

private:
    // The pointers in the list are not owned; they are good only while the unique_ptr members
    // below keep their systems.
    std::vector<AdSystemBase*> AdSystems() const;
    std::vector<std::shared_ptr<AdsProviderBase>> GetAdSystemProviders(AdSystemBase& system);
    void AddProvidersToUse(const std::shared_ptr<AdsProviderBase>& provider);
    void SendActiveMediatorsAnalyticsEvent();
    void ConfigureAdsEnabled();
    void SetAdsEnabled(bool enabled);
    void HandleProductsStateUpdated();
    void SetConsent(bool canTrack);
    void Unsubscribe();

    std::unique_ptr<AdSystemInterstitials> m_intsSystem;
    std::unique_ptr<AdSystemRewardVideos> m_rvsSystem;
    std::unique_ptr<AdSystemBanners> m_bannersSystem;
    std::unique_ptr<AdSystemNative> m_nativeSystem;
    std::unique_ptr<AdsProviderChecker> m_providerChecker;
    bool m_adSystemsInitialised = false;
    bool m_queuedStartUp = false;
    engine::EventToken m_consentToken = 0;
    engine::EventToken m_noAdsToken = 0;
};

}  // namespace VLAds::Ads
