/*
 * Keeps one SDK banner per waterfall entry and puts the best paying loaded one on screen. The SDK
 * reports back through callbacks: a load updates the unit's record, the best index is worked out
 * again from the records, and ShowAds acts on it. A paid impression goes to a separate current
 * record and from there to the revenue events. Settings updates rebuild the waterfall and create
 * banners for units without an ad, while full-screen ad events only switch a flag that ShowAds
 * obeys.
 */
#include "ads/mediation/MAXBannersProvider.h"

#include <utility>

#include "ads/mediation/AdsProviderMAX.h"
#include "core/ads/AdEvents.h"
#include "core/settings/GameSettingsEvents.h"

namespace VLAds::Ads {

using platform::mediation::AdError;
using platform::mediation::AdInfo;
using SdkBannerPosition = platform::mediation::BannerPosition;
using platform::mediation::MediationSdk;
using platform::mediation::Rgba;

namespace {

constexpr Rgba kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

// The order matters: the waterfall and the position must be set before InitialiseBanners creates
// banners from them, and the callbacks are hooked up before it so that no load result arrives
// unheard.
MAXBannersProvider::MAXBannersProvider(AdsProviderMAX& adsProvider)
    : CurrentImpressionData(std::make_shared<MAXImpressionDataWrapper>()), m_adsProvider(adsProvider) {
    AdsProviderMAX::Log("MAX - Initialising banner ads");
    UpdateWaterfallData();
    m_bannerPosition = SdkBannerPosition::BottomCenter;

    MediationSdk* sdk = &Sdk();
    auto hook = [&](auto& list, auto handler) {
        const auto token = list.Subscribe(std::move(handler));
        // The token belongs to a list inside this one SDK instance. If another instance has taken
        // its place by the time the provider goes, the list is left untouched, as the reference
        // may no longer be valid.
        m_unsubscribe.push_back([sdk, &list, token] {
            if (&MediationSdk::Instance() == sdk) list.Unsubscribe(token);
        });
    };
    auto& cb = sdk->Banner;
    hook(cb.loaded, [this](const std::string& u, const AdInfo& i) { OnBannerLoadedEvent(u, i); });
    hook(cb.loadFailed, [this](const std::string& u, const AdError& e) { OnBannerLoadFailedEvent(u, e); });
    hook(cb.clicked, [this](const std::string& u, const AdInfo& i) { OnBannerClickedEvent(u, i); });
    hook(cb.collapsed, [this](const std::string& u, const AdInfo& i) { OnBannerCollapsedEvent(u, i); });
    hook(cb.expanded, [this](const std::string& u, const AdInfo& i) { OnBannerExpandedEvent(u, i); });
    hook(cb.revenuePaid, [this](const std::string& u, const AdInfo& i) { OnBannerRevenuePaidEvent(u, i); });
    const auto started =
        AdEvents::OnFullscreenAdStartedEvent.Subscribe([this](const std::string& name) { HandleFullScreenAdStartedEvent(name); });
    const auto finished = AdEvents::OnFullscreenAdFinishedEvent.Subscribe([this](AdType) { HandleFullScreenAdFinishedEvent(); });
    const auto settings =
        VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Subscribe([this] { OnGameSettingsUpdated(); });
    m_unsubscribe.push_back([started, finished, settings] {
        AdEvents::OnFullscreenAdStartedEvent.Unsubscribe(started);
        AdEvents::OnFullscreenAdFinishedEvent.Unsubscribe(finished);
        VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Unsubscribe(settings);
    });
    InitialiseBanners();
}

MAXBannersProvider::~MAXBannersProvider() {
    // The handlers capture this, so they must be gone before the members are.
    for (auto& unsubscribe : m_unsubscribe) unsubscribe();
}

// Passes the present waterfall in so that known units keep their records, then ranks again,
// because positions may have moved.
void MAXBannersProvider::UpdateWaterfallData() {
    m_waterfallData = MAXAdProviderUtils::WaterfallFromSettings(MAXAdProviderUtils::WaterfallList::Banner, 1,
                                                                m_waterfallData);
    UpdateBestWaterfallIndex();
}

// A unit dropped by the new settings is not destroyed here; that happens in OnBannerLoadedEvent
// when its next load comes in.
void MAXBannersProvider::OnGameSettingsUpdated() {
    UpdateWaterfallData();
    InitialiseBanners();
}

void MAXBannersProvider::CreateSdkBanner(const std::string& adUnit) {
    Sdk().CreateBanner(adUnit, m_bannerPosition);
    Sdk().SetBannerBackgroundColor(adUnit, kOpaqueWhite);
}

void MAXBannersProvider::InitialiseBanners() {
    if (!m_waterfallData) return;
    for (const auto& entry : *m_waterfallData) {
        // The record can be used without a null check because GetUpdatedWaterfallData gives each
        // entry one. Units carried over with an ad are passed by, so a settings update creates
        // banners only for the rest.
        if (entry.impressionData->IsLoaded() || entry.impressionData->IsLoading()) continue;
        CreateSdkBanner(entry.adUnitId);
        AdsProviderMAX::Log("MAX Banner - Create Banner with ad unit: " + entry.adUnitId);
    }
}

// Must run after any change to the waterfall or to a record's load state, since the index is a
// position in that very list.
void MAXBannersProvider::UpdateBestWaterfallIndex() {
    const int index = MAXAdProviderUtils::GetBestWaterfallIndex(m_waterfallData);
    if (index == BestWaterfallIndex) return;
    AdsProviderMAX::Log("MAX - Banner next waterfall index: " + std::to_string(BestWaterfallIndex));
    BestWaterfallIndex = index;
}

int MAXBannersProvider::IndexOf(const std::string& adUnit) const {
    if (!m_waterfallData) return -1;
    for (std::size_t i = 0; i < m_waterfallData->size(); ++i)
        if ((*m_waterfallData)[i].adUnitId == adUnit) return static_cast<int>(i);
    return -1;
}

void MAXBannersProvider::OnBannerLoadedEvent(const std::string& adUnit, const AdInfo& info) {
    const int index = IndexOf(adUnit);
    AdsProviderMAX::Log("MAX - Banner ad loaded successfully, waterfallIndexx: " + std::to_string(index) +
                        " network: " + info.networkName + " adUnitId: " + adUnit +
                        " revenue: " + AdsProviderMAX::Number(info.revenue));
    // The unit is no longer in the waterfall, so its banner is removed instead of being ranked or
    // shown.
    if (index < 0) {
        Sdk().DestroyBanner(adUnit);
        return;
    }
    auto& record = (*m_waterfallData)[index].impressionData;
    // Banner records have their load started here, at the moment the result arrives, so the time
    // span they hold is not a real load time.
    record->StartLoad();
    record->AdLoaded(info);
    // A second record, apart from the waterfall's: OnBannerRevenuePaidEvent overwrites this one at
    // each paid impression, while the waterfall's keeps the revenue of the last load for ranking.
    CurrentImpressionData = std::make_shared<MAXImpressionDataWrapper>();
    CurrentImpressionData->StartLoad();
    CurrentImpressionData->AdLoaded(info);
    m_bannerHasBeenDestroyed = false;
    // Before ShowAds, which shows whatever this index points to.
    UpdateBestWaterfallIndex();
    ShowAds();
    AdsProviderBase::OnBannerAdLoaded();
}

void MAXBannersProvider::ShowAds() {
    if (m_isFullScreenAdShowing) return;
    AdsProviderMAX::Log("MAX Banner - ShowAds() best waterfall index: " + std::to_string(BestWaterfallIndex));
    if (BestWaterfallIndex < 0 || !m_waterfallData || BestWaterfallIndex >= static_cast<int>(m_waterfallData->size()))
        return;
    // Remembered apart from the best index, because StopAds and SetBannersVisible must act on the
    // banner last shown even when another has become the best since.
    m_currentWaterfall = BestWaterfallIndex;
    const std::string& adUnit = (*m_waterfallData)[m_currentWaterfall].adUnitId;
    // After StopAds there is no SDK banner left to show for the stopped unit, so one is created
    // anew.
    if (m_bannerHasBeenDestroyed) {
        CreateSdkBanner(adUnit);
        m_bannerHasBeenDestroyed = false;
    } else {
        Sdk().ShowBanner(adUnit);
    }
}

void MAXBannersProvider::StopAds() {
    AdsProviderMAX::Log("MAX - Stop banners");
    // The waterfall may have been rebuilt shorter since the banner was shown, hence the range
    // check.
    if (m_waterfallData && m_currentWaterfall >= 0 && m_currentWaterfall < static_cast<int>(m_waterfallData->size())) {
        Sdk().DestroyBanner((*m_waterfallData)[m_currentWaterfall].adUnitId);
        CurrentImpressionData = nullptr;
        m_currentWaterfall = -1;
    }
    // Set even when no banner was up, so the next ShowAds without a load in between creates a
    // banner instead of showing one.
    m_bannerHasBeenDestroyed = true;
}

void MAXBannersProvider::SetBannersVisible(bool visible) {
    if (!m_waterfallData || m_currentWaterfall < 0 || m_currentWaterfall >= static_cast<int>(m_waterfallData->size()))
        return;
    const std::string& adUnit = (*m_waterfallData)[m_currentWaterfall].adUnitId;
    if (visible) Sdk().ShowBanner(adUnit);
    else Sdk().HideBanner(adUnit);
}

void MAXBannersProvider::SetBannerPosition(BannerPosition pos) {
    // Without a waterfall the request is dropped, not stored: m_bannerPosition keeps its old
    // value.
    if (!m_waterfallData) return;
    const SdkBannerPosition position =
        pos == BannerPosition::BOTTOM ? SdkBannerPosition::BottomCenter : SdkBannerPosition::TopCenter;
    if (position == m_bannerPosition) return;
    for (const auto& entry : *m_waterfallData) Sdk().UpdateBannerPosition(entry.adUnitId, position);
    // Stored for CreateSdkBanner, so banners created later land in the same place.
    m_bannerPosition = position;
}

// The colour is not kept: a banner created after this call starts out white again in
// CreateSdkBanner.
void MAXBannersProvider::SetBackgroundColor(const engine::Color& color) {
    if (!m_waterfallData) return;
    for (const auto& entry : *m_waterfallData)
        Sdk().SetBannerBackgroundColor(entry.adUnitId, Rgba{color.r, color.g, color.b, color.a});
}

// The list is a copy but its records are shared, so a caller sees later changes to them.
MaxWaterfall MAXBannersProvider::GetWaterfallStatus() const { return m_waterfallData.value_or(MaxWaterfall{}); }

void MAXBannersProvider::HandleFullScreenAdStartedEvent(const std::string& providerName) {
    (void)providerName;
    m_isFullScreenAdShowing = true;
}

// Only lifts the block. The banner is asked for again at the next ShowAds, be it from a load or
// from a caller.
void MAXBannersProvider::HandleFullScreenAdFinishedEvent() { m_isFullScreenAdShowing = false; }

void MAXBannersProvider::OnBannerLoadFailedEvent(const std::string& adUnit, const AdError& error) {
    (void)adUnit;
    AdsProviderMAX::Log("MAX - Banner failed to load, error: " + error.message);
    AdsProviderBase::OnBannerAdLoadFailed(error.message);
}

void MAXBannersProvider::OnBannerClickedEvent(const std::string& adUnit, const AdInfo& info) {
    (void)adUnit;
    AdsProviderMAX::Log("MAX - Banner clicked, network: " + info.networkName);
    AdsProviderBase::OnBannerAdClicked();
}

void MAXBannersProvider::OnBannerExpandedEvent(const std::string& adUnit, const AdInfo& info) {
    (void)adUnit;
    AdsProviderMAX::Log("MAX - Banner expanded, network: " + info.networkName);
}

void MAXBannersProvider::OnBannerCollapsedEvent(const std::string& adUnit, const AdInfo& info) {
    (void)adUnit;
    AdsProviderMAX::Log("MAX - Banner collapsed, network: " + info.networkName);
}

void MAXBannersProvider::OnBannerRevenuePaidEvent(const std::string& adUnit, const AdInfo& info) {
    if (adUnit.empty()) return;
    const int index = IndexOf(adUnit);
    AdsProviderMAX::Log("MAX - Banner revenue paid, waterfallIndex:" + std::to_string(index) +
                        ", network: " + info.networkName + ", revenue: " + AdsProviderMAX::Number(info.revenue));
    if (index < 0) return;
    // StopAds leaves this null, and a payment can still come in after it; the record is
    // dereferenced below.
    if (!CurrentImpressionData) CurrentImpressionData = std::make_shared<MAXImpressionDataWrapper>();
    // Each paid refresh is an impression of its own, with its own unique id.
    CurrentImpressionData->StartLoad();
    CurrentImpressionData->AdLoaded(info);
    // Presented and dismissed are raised back to back, so that each paid impression counts as a
    // complete one.
    AdsProviderBase::OnBannerAdScreenPresented();
    AdsProviderBase::OnBannerAdScreenDismissed();
    m_adsProvider.SendCustomImpressionData(*CurrentImpressionData, "paid", true);
    if (auto impression = m_adsProvider.GetCoreBannerImpressionData())
        AdEvents::SendMediatorRevenuePaidEvent(*impression);
}

}  // namespace VLAds::Ads
