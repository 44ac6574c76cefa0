/*
 * Keeps one banner going across the ad providers of a waterfall, retrying on a timer and giving
 * way to full-screen ads from another provider. LoadBanner is the centre: the toggle, the return
 * from a full-screen ad and the end of the reload wait lead to it, and it picks the winning
 * provider and either starts a load or leaves a running one alone. Provider events then update
 * m_bannerLoadingOrShowing and m_bannerLoaded and start the next wait, which Tick counts down.
 * DestroyBanner is the way back to the empty state. Initialise must run first, since LoadBanner
 * does nothing before it.
 */
#include "ads/systems/AdSystemBanners.h"

#include <algorithm>
#include <utility>

#include "ads/systems/AdSystemSupport.h"
#include "ads/waterfall/AdsProviderWaterfall.h"
#include "core/ads/AdEvents.h"
#include "core/ads/AdsInterface.h"
#include "core/ads/AdsProviderBase.h"
#include "core/analytics/schemas/AdAnalyticsEvents.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/settings/mediation/AdsPlacementProviderWaterfall.h"
#include "engine/scene/GameObject.h"

namespace VLAds::Ads {

using Support::Flag;
using Support::Log;

namespace {
// One frame takes at most 0.25 s off the reload wait, so a 5 s stall turns a 10 s wait into 9.75 s
// and not into 5 s.
constexpr double kMaxFrameStep = 0.25;
}

AdSystemBanners::AdSystemBanners() : AdSystemBase("Banners") {}

AdSystemBanners::~AdSystemBanners() {
    Unsubscribe();
    // The background's listener is held under its own token, outside m_unsubscribers, so it has to
    // be removed separately or it would call into a destroyed object.
    StopBackgroundWait();
}

void AdSystemBanners::Initialise(const ProviderList& providers, engine::Handle<Interface::AdsInterface> adsInterface) {
    m_delegate = std::move(adsInterface);
    InitialiseProviders(providers);
    Subscribe();
    // Set before LoadBanner, which returns at once while the flag is false, and after the
    // waterfall that it selects from exists.
    m_initialised = true;
    LoadBanner();
}

void AdSystemBanners::Subscribe() {
    // Dropping earlier listeners first keeps a repeated Initialise from handling each event twice.
    Unsubscribe();
    auto add = [this](auto& event, auto handler) {
        engine::EventToken token = event.Subscribe(std::move(handler));
        m_unsubscribers.push_back([&event, token] { event.Unsubscribe(token); });
    };
    add(AdsProviderBase::OnBannerAdLoadedEvent, [this] { OnLoaded(); });
    add(AdsProviderBase::OnBannerAdLoadFailedEvent, [this](const std::string& e) { OnLoadFailed(e); });
    add(AdsProviderBase::OnBannerAdClickedEvent, [this] { OnClicked(); });
    add(AdsProviderBase::OnBannerAdScreenPresentedEvent, [this] { OnScreenPresented(); });
    add(AdsProviderBase::OnBannerAdScreenDismissedEvent, [this] { OnScreenDismissed(); });
    add(AdEvents::OnFullscreenAdStartedEvent, [this](const std::string& name) { OnFullscreenStarted(name); });
    add(AdEvents::OnFullscreenAdFinishedEvent, [this](AdType) { OnFullscreenFinished(); });
}

void AdSystemBanners::Unsubscribe() {
    for (auto& unsubscribe : m_unsubscribers) unsubscribe();
    m_unsubscribers.clear();
}

// Can run again with more providers: the waterfall is made once and later lists are added to it.
// The height kept is the tallest that a provider reports, so 50 and 90 give 90 whichever provider
// wins. The status event comes last, when listeners can already read the new height.
void AdSystemBanners::InitialiseProviders(const ProviderList& adsProvider) {
    if (!m_providersWaterfall) m_providersWaterfall = std::make_shared<AdsProviderBannersWaterfall>();
    for (const auto& provider : adsProvider) m_providersWaterfall->AddProviderToTheWaterfall(provider);
    DealProviderAd();
    m_maxBannersHeight = 0.0f;
    for (const auto& provider : m_providersWaterfall->GetListOfProviders())
        m_maxBannersHeight = std::max(m_maxBannersHeight, provider->GetBannerHeight());
    AdEvents::SendOnBannersStatusChangedEvent();
}

std::optional<std::vector<std::string>> AdSystemBanners::GetWaterfallFromAdsPlacementProvider(
    const VLGameSettings::AdsPlacementProviderWaterfall& adsPlacementProvider) {
    return Support::NamesOf(adsPlacementProvider.Banner());
}

void AdSystemBanners::DealProviderAd() {
    if (!m_providersWaterfall) return;
    for (const auto& provider : m_providersWaterfall->GetListOfProviders()) provider->DealBanners();
}

std::unique_ptr<VLAnalytics::Analytics::AdSchema> AdSystemBanners::GetNewAdSchema() {
    return std::make_unique<VLAnalytics::Analytics::AdBannerSchema>(GetMediatorName());
}

// Size, position and colour are handed straight to the providers now in the waterfall and are not
// kept here, so a call before InitialiseProviders has no effect.
void AdSystemBanners::SetBannerSize(BannerSize size) {
    if (!m_providersWaterfall) return;
    for (const auto& provider : m_providersWaterfall->GetListOfProviders()) provider->SetBannerSize(size);
}

void AdSystemBanners::SetBannerPosition(BannerPosition pos) {
    if (!m_providersWaterfall) return;
    for (const auto& provider : m_providersWaterfall->GetListOfProviders()) provider->SetBannerPosition(pos);
}

void AdSystemBanners::SetBannerBackgroundColor(const engine::Color& color) {
    if (!m_providersWaterfall) return;
    for (const auto& provider : m_providersWaterfall->GetListOfProviders()) provider->SetBannerBackgroundColor(color);
}

void AdSystemBanners::LoadBanner() {
    Log(std::string("LoadBanner() adsEnabled: ") + Flag(m_adsEnabled) + " bannerAdsEnabled: " +
        Flag(m_bannerAdsEnabled) + " initialised: " + Flag(m_initialised));
    if (!m_initialised) return;
    if (!BannersEnabled()) {
        DestroyBanner();
        return;
    }
    Log(std::string("LoadBanner() bannerLoadingOrShowing: ") + Flag(m_bannerLoadingOrShowing));
    // Selection comes before the flag is tested because a change of provider clears
    // m_bannerLoadingOrShowing, which lets the new winner load although the old one was busy.
    SelectPossibleWinningAdProviderFromWaterfall();
    if (!m_bannerLoadingOrShowing) {
        Log("LoadBanner() try load banner");
        if (m_currentProviderInUse && !IsAdShowing()) {
            // After an earlier successful load the background shows at once; otherwise it waits
            // for the loaded event. That listener stays until DestroyBanner, so later loads bring
            // the background up through it too.
            if (m_bannerLoaded) {
                ShowBannerBackground();
            } else if (m_backgroundToken == 0) {
                // One wait for the load about to start, however many loads start.
                m_backgroundToken = AdsProviderBase::OnBannerAdLoadedEvent.Subscribe([this] { ShowBannerBackground(); });
            }
            m_currentProviderInUse->LoadBanner();
            m_bannerLoadingOrShowing = true;
            return;
        }
    }
    StartBannerCoroutine();
}

// Providers are compared by name. When the winner changes, the old banner is only hidden, which is
// why DestroyBanner goes through the whole waterfall and not just the provider in use.
void AdSystemBanners::SelectPossibleWinningAdProviderFromWaterfall() {
    if (!m_providersWaterfall) return;
    std::shared_ptr<AdsProviderBase> winner = m_providersWaterfall->GetWinningProviderToUse();
    if (!AdsProviderBase::DoProvidersNamesMatch(m_currentProviderInUse.get(), winner.get())) {
        if (m_bannerLoadingOrShowing && m_currentProviderInUse) m_currentProviderInUse->SetBannersVisible(false);
        m_currentProviderInUse = winner;
        m_bannerLoadingOrShowing = false;
    } else if (!m_currentProviderInUse && !winner) {
        m_bannerLoadingOrShowing = false;
    }
}

void AdSystemBanners::StartBannerCoroutine() {
    // A running wait is neither restarted nor extended, so several events in a row still lead to a
    // single reload.
    if (m_reloadWait || IsAdShowing()) return;
    Log("Wait LoadBanner() - reloadTime: " + std::to_string(m_adReloadTime));
    m_reloadWait = m_adReloadTime;
}

void AdSystemBanners::Tick(double unscaledDt) {
    if (!m_reloadWait) return;
    if (*m_reloadWait > 0.0) {
        *m_reloadWait -= std::clamp(unscaledDt, 0.0, kMaxFrameStep);
        if (*m_reloadWait > 0.0) return;
    }
    if (IsAdShowing()) return;  // waits frame by frame while a full-screen ad is pending
    // Doubled before the load, so if that load fails the next wait is the longer one: 10 s, then
    // 20 s, then 40 s, until OnLoaded puts it back to 10 s.
    m_adReloadTime *= 2.0;
    LoadBanner();
    // Cleared only after LoadBanner, so a StartBannerCoroutine call made during it finds the old
    // wait and does nothing; the next wait comes from a later event.
    m_reloadWait.reset();
}

void AdSystemBanners::StopBackgroundWait() {
    if (m_backgroundToken == 0) return;
    AdsProviderBase::OnBannerAdLoadedEvent.Unsubscribe(m_backgroundToken);
    m_backgroundToken = 0;
}

// Forgets the provider as well as the banner, so the next LoadBanner selects afresh. The
// background is switched off but kept for reuse, and a running reload wait is left alone.
void AdSystemBanners::DestroyBanner() {
    if (!m_providersWaterfall) return;
    Log("DestroyBanner()");
    for (const auto& provider : m_providersWaterfall->GetListOfProviders()) provider->DestroyBanner();
    m_bannerLoadingOrShowing = false;
    m_bannerLoaded = false;
    m_currentProviderInUse = nullptr;
    if (m_bannerBackground) m_bannerBackground->SetActive(false);
    StopBackgroundWait();
}

void AdSystemBanners::SetAdsEnabled(bool enabled) {
    AdSystemBase::SetAdsEnabled(enabled);
    if (enabled) {
        // Switching ads on does not load at once; the banner is asked for when the reload wait
        // ends.
        StartBannerCoroutine();
    } else {
        Log("SetAdsEnabled() destroyBanner");
        DestroyBanner();
    }
    AdEvents::SendOnBannersStatusChangedEvent();
}

void AdSystemBanners::EnableBannerAds(bool enabled) {
    Log(std::string("EnableBannerAds() enabled: ") + Flag(m_bannerAdsEnabled) + " set to: " + Flag(enabled));
    if (enabled != m_bannerAdsEnabled && !IsAdShowing()) {
        m_bannerAdsEnabled = enabled;
        LoadBanner();
    }
    AdEvents::SendOnBannersStatusChangedEvent();
}

void AdSystemBanners::ShowBannerBackground() {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    if (core && core->HasPurchasedNoAds()) return;
    if (!m_bannerBackground) {
        engine::Handle<engine::GameObject> prefab =
            m_delegate ? m_delegate->GetBannerBackgroundPrefab() : engine::Handle<engine::GameObject>();
        if (!prefab) {
            ZUDiru::Debugging::Debugger::Error("GetBannerBackgroundPrefab() is Null");
            return;
        }
        m_bannerBackground = engine::Object::Instantiate(prefab.get());
        if (!m_bannerBackground) return;
        // The background is created once and has to outlive scene changes, since later calls only
        // switch the same object on.
        engine::Object::DontDestroyOnLoad(m_bannerBackground.get());
        m_bannerBackground->SetActive(m_bannerAdsEnabled);
    } else {
        m_bannerBackground->SetActive(true);
    }
    Log("Banner Background Active");
}

void AdSystemBanners::OnLoaded() {
    Log("Banner Ad - loaded event");
    // Reset before StartBannerCoroutine, which copies the value; the other way round the new wait
    // would still use the doubled time.
    m_adReloadTime = AD_RELOAD_WAIT_TIME;
    m_bannerLoaded = true;
    StartBannerCoroutine();
    // A load that was under way when banners were switched off can still arrive, and is thrown
    // away here.
    if (!BannersEnabled()) {
        DestroyBanner();
        m_bannerLoaded = false;
    }
}

void AdSystemBanners::OnLoadFailed(const std::string& error) {
    Log("Banner Ad - load failed event " + error);
    StartBannerCoroutine();
    // Lets the end of the wait start a new load; with the flag still set, LoadBanner would take
    // the failed load as running.
    m_bannerLoadingOrShowing = false;
}

void AdSystemBanners::OnClicked() {
    Log("Banner Ad - clicked event");
    SendPelionAdEvent(AdInteraction::CLICKED, 0);
}

void AdSystemBanners::OnScreenPresented() {
    Log("Banner Ad - screen presented event");
    SendPelionAdEvent(AdInteraction::SHOWN, 0);
}

void AdSystemBanners::OnScreenDismissed() {
    Log("Banner Ad - screen dismissed event");
    SendPelionAdEvent(AdInteraction::CLOSED, 0);
    m_bannerLoadingOrShowing = false;
    StartBannerCoroutine();
}

void AdSystemBanners::OnFullscreenStarted(const std::string& adsProviderName) {
    m_reloadWait.reset();
    // A banner from the provider that shows the full-screen ad stays. With another provider it is
    // destroyed, and the flag makes OnFullscreenFinished load one again.
    if (m_currentProviderInUse && m_currentProviderInUse->GetProviderName() != adsProviderName) {
        m_bannerDestroyedOnAdPlayed = true;
        DestroyBanner();
    }
}

void AdSystemBanners::OnFullscreenFinished() {
    if (BannersEnabled() && m_bannerDestroyedOnAdPlayed) {
        LoadBanner();
        m_bannerDestroyedOnAdPlayed = false;
    }
    // Brings back the wait that OnFullscreenStarted dropped.
    StartBannerCoroutine();
}

}  // namespace VLAds::Ads
