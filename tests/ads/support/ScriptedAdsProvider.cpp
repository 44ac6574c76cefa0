/*
 * Plays an ad provider from a script for tests: calls are written to a journal, and the show and
 * banner-load calls queue the ad events chosen by the outcome fields. Queued answers wait on a
 * private clock that moves only through Advance, which Tick calls with its time step. The events
 * go out through the static handlers of AdsProviderBase, so whoever listens there sees them as
 * coming from a real network. Set the script fields before the call they should shape, because
 * outcome, latency and ad length are read when the answer is queued.
 */
#include "tests/ads/support/ScriptedAdsProvider.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/ads/CoreAdImpressionData.h"

namespace adstest {

using VLAds::Ads::AdsProviderBase;
using VLAds::Ads::CoreAdImpressionData;

ScriptedAdsProvider::ScriptedAdsProvider(std::string name) : m_name(std::move(name)) {}

bool ScriptedAdsProvider::JournalHas(const std::string& entry) const { return Count(entry) > 0; }

// Matches whole entries, not prefixes: after a show at "menu" the journal holds "ShowInterstitial
// menu", so counting "ShowInterstitial" gives 0.
int ScriptedAdsProvider::Count(const std::string& entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

void ScriptedAdsProvider::Later(double delay, std::function<void()> fn) {
    // A negative delay counts as zero. Even a zero delay only queues the answer, so it runs in the
    // next Advance and not inside the caller. The rising order number separates answers that fall
    // due at the same time.
    m_pending.push_back({m_now + std::max(0.0, delay), m_order++, std::move(fn)});
}

void ScriptedAdsProvider::Advance(double seconds) {
    // The clock jumps to its final time before any answer runs. An answer due at 1 that runs in an
    // Advance from 0 to 5 and calls Later(2) is therefore queued for 7, not 3.
    m_now += seconds;
    for (;;) {
        // Picks the earliest due answer, and on equal times the one queued first. The search
        // restarts after each answer, since running one can queue others that are already due; an
        // answer that keeps queueing itself with no delay would never let the loop end. The small
        // tolerance lets steps such as ten times 0.1 reach an answer due at 1.0 despite rounding.
        auto next = m_pending.end();
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
            if (it->due <= m_now + 1e-9 &&
                (next == m_pending.end() || it->due < next->due || (it->due == next->due && it->order < next->order)))
                next = it;
        if (next == m_pending.end()) return;
        // The function is moved out and its entry erased before the call, because it may call
        // Later, whose push_back can move the vector's storage and invalidate the iterator.
        std::function<void()> fn = std::move(next->fn);
        m_pending.erase(next);
        fn();
    }
}

void ScriptedAdsProvider::Init(engine::Handle<engine::GameObject>) {
    ++initCalls;
    journal.push_back("Init");
}

void ScriptedAdsProvider::ShowInterstitial(const std::string& location, std::function<void()> adShowCalledCallback) {
    journal.push_back("ShowInterstitial " + location);
    // Runs inside the show call, before any ad event, and for every outcome, Silent included.
    if (adShowCalledCallback) adShowCalledCallback();
    const std::string unit = m_name + "-int";
    switch (interstitialOutcome) {
        case ShowOutcome::Complete:
        case ShowOutcome::Skip:
            // The lambdas hold copies of the strings and no pointer to the provider, so they don't
            // depend on its fields when they run.
            Later(latency, [location, unit] {
                AdsProviderBase::OnInterstitialAdStarted(CoreAdImpressionData(unit, "interstitial", location, {}));
                AdsProviderBase::OnInterstitialAdShowSucceeded();
            });
            // With latency 0.5 and adLength 1, the start comes at 0.5 and the finish at 1.5. One
            // Advance(2) delivers both, still in that order. Skip ends just like Complete here, as
            // only rewarded videos tell the two apart.
            Later(latency + adLength, [unit] { AdsProviderBase::OnInterstitialAdFinished(unit); });
            break;
        case ShowOutcome::DisplayFail:
        case ShowOutcome::NoInternet:
            Later(latency, [] { AdsProviderBase::OnInterstitialAdShowFailed("display failed"); });
            break;
        case ShowOutcome::LoadFail:
            Later(latency, [] { AdsProviderBase::OnInterstitialAdLoadFailed("no fill"); });
            break;
        case ShowOutcome::Silent: break;
    }
}

bool ScriptedAdsProvider::IsRewardedVideoAvailable(const std::string&) { return rewardedAvailable; }

void ScriptedAdsProvider::ShowRewardedVideo(const std::string& location, std::function<void()> adShowCalledCallback) {
    journal.push_back("ShowRewardedVideo " + location);
    if (adShowCalledCallback) adShowCalledCallback();
    const std::string unit = m_name + "-rv";
    switch (rewardedOutcome) {
        case ShowOutcome::Complete:
        case ShowOutcome::Skip: {
            // Fixed at show time, so a test may change rewardedOutcome for the next show while
            // this one is still running.
            const bool rewarded = rewardedOutcome == ShowOutcome::Complete;
            Later(latency, [location, unit] {
                AdsProviderBase::OnRewardedVideoAdStarted(CoreAdImpressionData(unit, "reward", location, {}));
            });
            Later(latency + adLength, [rewarded] {
                if (rewarded)
                    AdsProviderBase::OnRewardedVideoAdRewarded();
                else
                    AdsProviderBase::OnRewardedVideoAdSkipped();
            });
            break;
        }
        case ShowOutcome::DisplayFail:
        // A rewarded video has no load-failed answer in this script; LoadFail gives the same show
        // failure as DisplayFail, with code 1.
        case ShowOutcome::LoadFail:
            Later(latency, [] { AdsProviderBase::OnRewardedVideoAdShowFailed(1, "display failed"); });
            break;
        case ShowOutcome::NoInternet:
            Later(latency, [] { AdsProviderBase::OnRewardedVideoAdShowFailed(520, "no internet"); });
            break;
        case ShowOutcome::Silent: break;
    }
}

void ScriptedAdsProvider::OnPauseChanged(bool isPaused) {
    journal.push_back(isPaused ? "Pause" : "Resume");
}

void ScriptedAdsProvider::Tick(float time) {
    ++tickCalls;
    // The time is a step added to the clock, not an absolute time. Tests can call Advance directly
    // to move on without raising tickCalls.
    Advance(time);
}

void ScriptedAdsProvider::LoadBanner() {
    journal.push_back("LoadBanner");
    switch (bannerLoad) {
        case LoadOutcome::Fill: Later(latency, [] { AdsProviderBase::OnBannerAdLoaded(); }); break;
        // NoFill and Failure raise the same event and differ only in the message text.
        case LoadOutcome::NoFill: Later(latency, [] { AdsProviderBase::OnBannerAdLoadFailed("no fill"); }); break;
        case LoadOutcome::Failure: Later(latency, [] { AdsProviderBase::OnBannerAdLoadFailed("failure"); }); break;
        case LoadOutcome::Silent: break;
    }
}

void ScriptedAdsProvider::SetBannerPosition(VLAds::Ads::BannerPosition pos) {
    // The journal holds the enum's number, so reordering the enum's values changes the entries
    // tests look for.
    journal.push_back("SetBannerPosition " + std::to_string(static_cast<int>(pos)));
}

void ScriptedAdsProvider::SetBannerSize(VLAds::Ads::BannerSize size) {
    journal.push_back("SetBannerSize " + std::to_string(static_cast<int>(size)));
}

void ScriptedAdsProvider::SetBannerBackgroundColor(const engine::Color&) { journal.push_back("SetBannerBackgroundColor"); }

void ScriptedAdsProvider::DestroyBanner() { journal.push_back("DestroyBanner"); }

void ScriptedAdsProvider::SetConsent(bool consented) {
    // Written before the throw, so the journal shows the attempt even when consent is refused.
    journal.push_back(consented ? "Consent True" : "Consent False");
    if (throwOnConsent) throw std::runtime_error("consent refused");
}

void ScriptedAdsProvider::LoadNativeAd() { journal.push_back("LoadNativeAd"); }

void ScriptedAdsProvider::DestroyNative() { journal.push_back("DestroyNative"); }

void ScriptedAdsProvider::ShowNativeAdObject(const std::string& location, std::any, std::function<void()>) {
    journal.push_back("ShowNativeAd " + location);
}

void ScriptedAdsProvider::SetBannersVisible(bool visible) {
    journal.push_back(visible ? "SetBannersVisible True" : "SetBannersVisible False");
}

void ScriptedAdsProvider::ClearInterstitial() { journal.push_back("ClearInterstitial"); }

// Builds a new object on each call, but the id depends only on name and word: "Scripted" and
// "banner" give "Scripted-banner-id" every time.
AdsProviderBase::Impression ScriptedAdsProvider::MakeImpression(VLAds::Ads::AdFormat format, const std::string& word,
                                                               const std::optional<double>& revenue,
                                                               const std::string& json) const {
    return std::make_shared<const VLAds::Ads::CoreMediatorImpressionData>(
        m_name + "-" + word + "-id", format, word, word, revenue, json, m_name, "Network", "", "");
}

AdsProviderBase::Impression ScriptedAdsProvider::GetCoreInterstitialImpressionData() {
    // Null stands for no ad. The banner getter has no such check and returns data whatever
    // bannerLoad says.
    if (!interstitialReady) return nullptr;
    return MakeImpression(VLAds::Ads::AdFormat::INTERSTITIAL, "interstitial", interstitialRevenue, interstitialJson);
}

AdsProviderBase::Impression ScriptedAdsProvider::GetCoreRewardImpressionData() {
    if (!rewardedAvailable) return nullptr;
    return MakeImpression(VLAds::Ads::AdFormat::REWARD, "reward", rewardRevenue, "");
}

AdsProviderBase::Impression ScriptedAdsProvider::GetCoreBannerImpressionData() {
    return MakeImpression(VLAds::Ads::AdFormat::BANNER, "banner", bannerRevenue, "");
}

void ScriptedAdsProvider::SetCompetitorDataInterstitial(const VLAds::Ads::CoreCompetitorImpressionData& data) {
    // The four setters share one field, so the latest call wins and the ad format it came for is
    // not kept.
    lastCompetitor = data;
}
void ScriptedAdsProvider::SetCompetitorDataRewarded(const VLAds::Ads::CoreCompetitorImpressionData& data) {
    lastCompetitor = data;
}
void ScriptedAdsProvider::SetCompetitorDataBanner(const VLAds::Ads::CoreCompetitorImpressionData& data) {
    lastCompetitor = data;
}
void ScriptedAdsProvider::SetCompetitorDataNative(const VLAds::Ads::CoreCompetitorImpressionData& data) {
    lastCompetitor = data;
}

}  // namespace adstest
