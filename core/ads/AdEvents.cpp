/*
 * Defines the process-wide ad events and the senders that raise them. Each sender raises exactly
 * one event and passes its arguments on unchanged, with no checks and no stored state. Code that
 * reports an ad calls a sender, and whoever subscribed to the matching event is told.
 */
#include "core/ads/AdEvents.h"

#include "core/ads/CoreMediatorImpressionData.h"

namespace VLAds::Ads {

// Static, so the whole program shares one subscriber list per event, and a listener outlives the
// scene or object that added it unless it is removed.
engine::Event<const std::string&> AdEvents::RewardAdShown;
engine::Event<const std::string&> AdEvents::RewardAdSkipped;
engine::Event<const std::string&> AdEvents::InterstitialAdShown;
engine::Event<const std::string&> AdEvents::CrossPromotionAdShown;
engine::Event<const std::string&> AdEvents::AdShown;
engine::Event<> AdEvents::AdStartedShow;
engine::Event<> AdEvents::AdFailedShow;
engine::Event<const CoreMediatorImpressionData&> AdEvents::OnMediatorRevenuePaidEvent;
engine::Event<const std::string&> AdEvents::OnFullscreenAdStartedEvent;
engine::Event<AdType> AdEvents::OnFullscreenAdFinishedEvent;
engine::Event<int64_t> AdEvents::AdBreakFinishedEvent;
engine::Event<const std::string&, const std::string&> AdEvents::AdDisplayFailedRejectionCauseEvent;
engine::Event<> AdEvents::OnBannersStatusChangedEvent;

// The location travels by reference; a subscriber that needs it after the call must keep its own
// copy.
void AdEvents::SendRewardAdShownEvent(const std::string& location) { RewardAdShown.Invoke(location); }
void AdEvents::SendRewardAdSkipped(const std::string& location) { RewardAdSkipped.Invoke(location); }
void AdEvents::SendInterstitialAdShownEvent(const std::string& location) { InterstitialAdShown.Invoke(location); }
void AdEvents::SendCrossPromotionAdShownEvent(const std::string& location) {
    CrossPromotionAdShown.Invoke(location);
}
// Not raised by the reward or interstitial senders above: reporting a finished interstitial on
// both events takes two calls, SendInterstitialAdShownEvent and this one.
void AdEvents::SendAdShownEvent(const std::string& location) { AdShown.Invoke(location); }
void AdEvents::SendAdStartedShowEvent() { AdStartedShow.Invoke(); }
void AdEvents::SendAdFailedShowEvent() { AdFailedShow.Invoke(); }
void AdEvents::SendMediatorRevenuePaidEvent(const CoreMediatorImpressionData& data) {
    OnMediatorRevenuePaidEvent.Invoke(data);
}
void AdEvents::SendFullscreenAdStartedEvent(const std::string& adsProviderName) {
    OnFullscreenAdStartedEvent.Invoke(adsProviderName);
}
// Carries the ad type, while the started event carries a provider name, so the two cannot be
// paired by their arguments.
void AdEvents::SendFullscreenAdFinishedEvent(AdType adType) { OnFullscreenAdFinishedEvent.Invoke(adType); }
void AdEvents::SendAdBreakFinished(int64_t rewardAmount) { AdBreakFinishedEvent.Invoke(rewardAmount); }
// Both arguments are strings, so swapping them still compiles; the ad unit type comes first.
void AdEvents::SendAdDisplayFailedRejectionCauseEvent(const std::string& adUnitType,
                                                      const std::string& rejectionCause) {
    AdDisplayFailedRejectionCauseEvent.Invoke(adUnitType, rejectionCause);
}
void AdEvents::SendOnBannersStatusChangedEvent() { OnBannersStatusChangedEvent.Invoke(); }

// Clears each of the 13 events defined above. A new event needs a line here too, or its listeners
// carry over from one test to the next.
void AdEvents::ResetForTests() {
    RewardAdShown.Clear();
    RewardAdSkipped.Clear();
    InterstitialAdShown.Clear();
    CrossPromotionAdShown.Clear();
    AdShown.Clear();
    AdStartedShow.Clear();
    AdFailedShow.Clear();
    OnMediatorRevenuePaidEvent.Clear();
    OnFullscreenAdStartedEvent.Clear();
    OnFullscreenAdFinishedEvent.Clear();
    AdBreakFinishedEvent.Clear();
    AdDisplayFailedRejectionCauseEvent.Clear();
    OnBannersStatusChangedEvent.Clear();
}

}  // namespace VLAds::Ads
