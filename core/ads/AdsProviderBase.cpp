/*
 * Holds the registry of provider factories and the events through which providers report loading,
 * showing and clicks. Provider kinds register a factory under a key; GetAllProjectProviders then
 * runs the factories and returns the providers they made. From there on a provider calls an On...
 * method, which raises the static event of the same name plus "Event", and the subscribers hear of
 * it. The registry has a lock of its own, which the events do not use.
 */
#include "core/ads/AdsProviderBase.h"

#include <mutex>

#include "core/ads/CoreAdImpressionData.h"

namespace VLAds::Ads {

// Shared by all providers: a subscriber hears each of them through one list, and the arguments do
// not say which provider raised the event. A listener that cares has to know the current provider
// from elsewhere.
engine::Event<> AdsProviderBase::OnInterstitialAdReadyEvent;
engine::Event<> AdsProviderBase::OnInterstitialAdLoadEvent;
engine::Event<const std::string&> AdsProviderBase::OnInterstitialAdLoadFailedEvent;
engine::Event<> AdsProviderBase::OnInterstitialAdShowSucceededEvent;
engine::Event<const std::string&> AdsProviderBase::OnInterstitialAdShowFailedEvent;
engine::Event<const std::string&> AdsProviderBase::OnInterstitialAdClickedEvent;
// The started events carry impression data by reference, for interstitials and rewarded videos
// alike; the native one carries nothing.
engine::Event<const CoreAdImpressionData&> AdsProviderBase::OnInterstitialAdStartedEvent;
engine::Event<const std::string&> AdsProviderBase::OnInterstitialAdFinishedEvent;
engine::Event<> AdsProviderBase::OnBannerAdLoadedEvent;
engine::Event<const std::string&> AdsProviderBase::OnBannerAdLoadFailedEvent;
engine::Event<> AdsProviderBase::OnBannerAdClickedEvent;
engine::Event<> AdsProviderBase::OnBannerAdScreenPresentedEvent;
engine::Event<> AdsProviderBase::OnBannerAdScreenDismissedEvent;
engine::Event<> AdsProviderBase::OnBannerAdLeftApplicationEvent;
engine::Event<> AdsProviderBase::OnRewardedAdLoadEvent;
engine::Event<> AdsProviderBase::OnRewardedVideoAdLoadedEvent;
engine::Event<const CoreAdImpressionData&> AdsProviderBase::OnRewardedVideoAdStartedEvent;
// Rewarded and skipped are separate events, so code that waits for the end of a rewarded video has
// to listen to both, and to the show failure as well.
engine::Event<> AdsProviderBase::OnRewardedVideoAdRewardedEvent;
// The one failure event with a numeric code before the text; the others pass the text alone.
engine::Event<int, const std::string&> AdsProviderBase::OnRewardedVideoAdShowFailedEvent;
engine::Event<const std::string&> AdsProviderBase::OnRewardedVideoAdClickedEvent;
engine::Event<> AdsProviderBase::OnRewardedVideoAdSkippedEvent;
engine::Event<> AdsProviderBase::OnNativeAdLoadedEvent;
engine::Event<const std::string&> AdsProviderBase::OnNativeAdLoadFailedEvent;
engine::Event<> AdsProviderBase::OnNativeAdShowSucceededEvent;
engine::Event<> AdsProviderBase::OnNativeAdClickedEvent;
engine::Event<> AdsProviderBase::OnNativeAdStartedEvent;
engine::Event<const std::string&> AdsProviderBase::OnNativeAdFinishedEvent;

namespace {

// One registry entry: the key identifies the kind for replacement, and the factory makes its
// provider.
struct Kind {
    std::string key;
    AdsProviderBase::Factory factory;
};

std::mutex s_kindsLock;
// Built on first use, so kinds can register during static initialisation of other translation
// units. It returns a reference to the live list, so hold s_kindsLock while using it.
std::vector<Kind>& Kinds() {
    static std::vector<Kind> kinds;
    return kinds;
}

}  // namespace

void AdsProviderBase::RegisterProviderKind(const std::string& key, Factory factory) {
    // Empty factories are turned away here, which lets GetAllProjectProviders call each entry
    // without a test. For a known key the earlier factory stays.
    if (!factory) return;
    std::lock_guard<std::mutex> lock(s_kindsLock);
    // A linear search keeps keys unique and the list in registration order. Registering "a", "b"
    // and then "a" again leaves two entries, "a" with the new factory still ahead of "b".
    for (Kind& kind : Kinds()) {
        if (kind.key == key) {
            kind.factory = std::move(factory);
            return;
        }
    }
    Kinds().push_back({key, std::move(factory)});
}

// Drops the factories only; providers already made live on with whoever holds their shared
// pointers.
void AdsProviderBase::ClearProviderKindsForTests() {
    std::lock_guard<std::mutex> lock(s_kindsLock);
    Kinds().clear();
}

std::vector<std::shared_ptr<AdsProviderBase>> AdsProviderBase::GetAllProjectProviders() {
    std::vector<Kind> kinds;
    {
        std::lock_guard<std::mutex> lock(s_kindsLock);
        // The list is copied so that the factories run without the lock. A factory that registers
        // another kind then neither deadlocks nor upsets the loop, and its addition counts from
        // the next call on.
        kinds = Kinds();
    }
    std::vector<std::shared_ptr<AdsProviderBase>> providers;
    // Providers come out in registration order. A factory may return null to opt out, so three
    // kinds with one null give a list of two. The factories run again on each call, so callers
    // keep the list instead of asking twice.
    for (const Kind& kind : kinds)
        if (std::shared_ptr<AdsProviderBase> made = kind.factory()) providers.push_back(std::move(made));
    return providers;
}

// Compares by name, not by identity: two separate objects with the same provider name match.
bool AdsProviderBase::DoProvidersNamesMatch(AdsProviderBase* first, AdsProviderBase* second) {
    // With a null on either side the pointers are compared: two nulls match, while a null and a
    // provider do not. This also keeps the name calls below from a null pointer.
    if (!first || !second) return first == second;
    return first->GetProviderName() == second->GetProviderName();
}

// From here on each method raises its one event and changes no state, so a provider must call them
// in the order in which things happen; nothing here checks that a load came before a show.
void AdsProviderBase::OnInterstitialAdReady() { OnInterstitialAdReadyEvent.Invoke(); }
void AdsProviderBase::OnInterstitialAdLoad() { OnInterstitialAdLoadEvent.Invoke(); }
void AdsProviderBase::OnInterstitialAdLoadFailed(const std::string& error) { OnInterstitialAdLoadFailedEvent.Invoke(error); }
void AdsProviderBase::OnInterstitialAdShowSucceeded() { OnInterstitialAdShowSucceededEvent.Invoke(); }
void AdsProviderBase::OnInterstitialAdShowFailed(const std::string& error) { OnInterstitialAdShowFailedEvent.Invoke(error); }
// The text is a location here but an ad unit in OnInterstitialAdFinished, so the two strings are
// not to be compared with each other.
void AdsProviderBase::OnInterstitialAdClicked(const std::string& location) { OnInterstitialAdClickedEvent.Invoke(location); }
// The data is passed by reference; a subscriber that needs it later copies it during the call.
void AdsProviderBase::OnInterstitialAdStarted(const CoreAdImpressionData& data) { OnInterstitialAdStartedEvent.Invoke(data); }
void AdsProviderBase::OnInterstitialAdFinished(const std::string& adUnit) { OnInterstitialAdFinishedEvent.Invoke(adUnit); }
void AdsProviderBase::OnBannerAdLoaded() { OnBannerAdLoadedEvent.Invoke(); }
void AdsProviderBase::OnBannerAdLoadFailed(const std::string& error) { OnBannerAdLoadFailedEvent.Invoke(error); }
void AdsProviderBase::OnBannerAdClicked() { OnBannerAdClickedEvent.Invoke(); }
void AdsProviderBase::OnBannerAdScreenPresented() { OnBannerAdScreenPresentedEvent.Invoke(); }
void AdsProviderBase::OnBannerAdScreenDismissed() { OnBannerAdScreenDismissedEvent.Invoke(); }
void AdsProviderBase::OnBannerAdLeftApplication() { OnBannerAdLeftApplicationEvent.Invoke(); }
void AdsProviderBase::OnRewardedAdLoad() { OnRewardedAdLoadEvent.Invoke(); }
void AdsProviderBase::OnRewardedVideoAdLoaded() { OnRewardedVideoAdLoadedEvent.Invoke(); }
void AdsProviderBase::OnRewardedVideoAdStarted(const CoreAdImpressionData& data) { OnRewardedVideoAdStartedEvent.Invoke(data); }
// Raises the reward event alone; a skipped video goes through OnRewardedVideoAdSkipped instead.
void AdsProviderBase::OnRewardedVideoAdRewarded() { OnRewardedVideoAdRewardedEvent.Invoke(); }
void AdsProviderBase::OnRewardedVideoAdShowFailed(int errorCode, const std::string& error) { OnRewardedVideoAdShowFailedEvent.Invoke(errorCode, error); }
void AdsProviderBase::OnRewardedVideoAdClicked(const std::string& location) { OnRewardedVideoAdClickedEvent.Invoke(location); }
void AdsProviderBase::OnRewardedVideoAdSkipped() { OnRewardedVideoAdSkippedEvent.Invoke(); }
void AdsProviderBase::OnNativeAdLoaded() { OnNativeAdLoadedEvent.Invoke(); }
void AdsProviderBase::OnNativeAdLoadFailed(const std::string& error) { OnNativeAdLoadFailedEvent.Invoke(error); }
void AdsProviderBase::OnNativeAdShowSucceeded() { OnNativeAdShowSucceededEvent.Invoke(); }
void AdsProviderBase::OnNativeAdClicked() { OnNativeAdClickedEvent.Invoke(); }
void AdsProviderBase::OnNativeAdStarted() { OnNativeAdStartedEvent.Invoke(); }
void AdsProviderBase::OnNativeAdFinished(const std::string& adUnit) { OnNativeAdFinishedEvent.Invoke(adUnit); }

// Clears each of the 27 events defined at the top. The provider kinds are untouched, so a test
// that also needs an empty registry calls ClearProviderKindsForTests as well. A new event needs
// its own line here, or its listeners stay on into the next test.
void AdsProviderBase::ResetForTests() {
    OnInterstitialAdReadyEvent.Clear();
    OnInterstitialAdLoadEvent.Clear();
    OnInterstitialAdLoadFailedEvent.Clear();
    OnInterstitialAdShowSucceededEvent.Clear();
    OnInterstitialAdShowFailedEvent.Clear();
    OnInterstitialAdClickedEvent.Clear();
    OnInterstitialAdStartedEvent.Clear();
    OnInterstitialAdFinishedEvent.Clear();
    OnBannerAdLoadedEvent.Clear();
    OnBannerAdLoadFailedEvent.Clear();
    OnBannerAdClickedEvent.Clear();
    OnBannerAdScreenPresentedEvent.Clear();
    OnBannerAdScreenDismissedEvent.Clear();
    OnBannerAdLeftApplicationEvent.Clear();
    OnRewardedAdLoadEvent.Clear();
    OnRewardedVideoAdLoadedEvent.Clear();
    OnRewardedVideoAdStartedEvent.Clear();
    OnRewardedVideoAdRewardedEvent.Clear();
    OnRewardedVideoAdShowFailedEvent.Clear();
    OnRewardedVideoAdClickedEvent.Clear();
    OnRewardedVideoAdSkippedEvent.Clear();
    OnNativeAdLoadedEvent.Clear();
    OnNativeAdLoadFailedEvent.Clear();
    OnNativeAdShowSucceededEvent.Clear();
    OnNativeAdClickedEvent.Clear();
    OnNativeAdStartedEvent.Clear();
    OnNativeAdFinishedEvent.Clear();
}

}  // namespace VLAds::Ads
