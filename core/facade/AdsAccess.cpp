/*
 * Forwards ad requests and banner settings to the ads manager, with a fixed answer for when there
 * is none. The manager is looked up through a handle at the start of each call that needs it, so
 * one destroyed in between is noticed by the next call. Fallback callbacks run through a guard,
 * before the request returns.
 */
#include "core/facade/AdsAccess.h"

#include <exception>
#include <memory>

#include "core/ads/AdSystemBase.h"
#include "core/ads/AdsProviderBase.h"
#include "core/debug/Debugger.h"
#include "core/debug/Guarded.h"

namespace ZUDiru {

using AdsAccess = Umbrella::AdsAccess;

namespace {

template <class Fn>
void Guarded(const char* what, Fn&& fn) {
    // The method name completes the message: ShowRewardAd gives "Umbrella ShowRewardAd callback
    // failed".
    Debugging::RunGuarded(std::string("Umbrella ") + what + " callback failed", fn);
}

}  // namespace

AdsAccess::AdsAccess(engine::Handle<VLAds::Ads::AdsManager> adsManager) : m_adsManager(std::move(adsManager)) {}

bool AdsAccess::CanShowInterstitialAd(const std::string& location) const {
    VLAds::Ads::AdsManager* manager = m_adsManager.get();
    return manager && manager->CanShowInterstitial(location, false);
}

void AdsAccess::ShowInterstitialAd(const std::string& location, std::function<void()> interstitialFinished) {
    if (VLAds::Ads::AdsManager* manager = m_adsManager.get()) {
        // The callback is moved into the manager, which decides when to call it; the return keeps
        // the fallback below from touching the moved-from function.
        manager->TryToShowInterstitial(location, std::move(interstitialFinished), false);
        return;
    }
    // Runs synchronously, so a caller must be ready for its callback before this method returns.
    // An empty function is skipped because calling one throws.
    if (interstitialFinished) Guarded("ShowInterstitialAd", interstitialFinished);
}

void AdsAccess::ShowRewardAd(const std::string& location, std::function<void(VideoResult)> rewardAdFinished) {
    if (VLAds::Ads::AdsManager* manager = m_adsManager.get()) {
        manager->ShowRewardAdAd(location, std::move(rewardAdFinished));
        return;
    }
    if (rewardAdFinished) Guarded("ShowRewardAd", [&] { rewardAdFinished(VideoResult::Failed); });
}

void AdsAccess::SetBannerAdsEnabled(bool enabled) {
    // Without a manager the request is dropped, not kept for a later one.
    if (VLAds::Ads::AdsManager* manager = m_adsManager.get()) manager->EnableBannerAds(enabled);
}

bool AdsAccess::GetBannerAdsEnabled() const {
    VLAds::Ads::AdsManager* manager = m_adsManager.get();
    return manager && manager->GetBannerAdsEnabled();
}

float AdsAccess::GetBannersHeight() const {
    VLAds::Ads::AdsManager* manager = m_adsManager.get();
    return manager ? manager->GetBannersHeight() : 0.0f;
}

void AdsAccess::SetBannerSizeToRegular() {
    if (VLAds::Ads::AdsManager* manager = m_adsManager.get()) manager->SetBannerSizeToRegular();
}

void AdsAccess::SetBannerSizeToRectangular() {
    if (VLAds::Ads::AdsManager* manager = m_adsManager.get()) manager->SetBannerSizeToRectangular();
}

void AdsAccess::SetBannerBackgroundColor(const engine::Color& colour) {
    if (VLAds::Ads::AdsManager* manager = m_adsManager.get()) manager->SetBannerBackgroundColor(colour);
}

bool AdsAccess::IsAdShowing() const { return VLAds::Ads::AdSystemBase::IsAdShowing(); }

std::optional<Utils::JsonTable> AdsAccess::GetProvidersWaterfallStatus() const {
    VLAds::Ads::AdsManager* manager = m_adsManager.get();
    // An empty table, not an empty optional, so callers can tell a missing manager from providers
    // that report nothing.
    if (!manager) return Utils::JsonTable();
    std::optional<Utils::JsonTable> result;
    for (const std::shared_ptr<VLAds::Ads::AdsProviderBase>& provider : manager->GetProvidersInProject()) {
        if (!provider) continue;
        std::optional<Utils::JsonTable> status = provider->GetWaterfallStatusData();
        if (!status) continue;
        // Created on the first reported status, which leaves the optional empty when every
        // provider is skipped.
        if (!result) result.emplace();
        // Two providers with the same name share one entry, and the later status replaces the
        // earlier.
        result->insert_or_assign(provider->GetProviderName(), Utils::JsonValue(std::move(*status)));
    }
    return result;
}

}  // namespace ZUDiru
