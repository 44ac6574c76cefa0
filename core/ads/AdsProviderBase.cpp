#include "core/ads/AdsProviderBase.h"

#include "core/ads/CoreAdImpressionData.h"

namespace VLAds::Ads {

engine::Event<const CoreAdImpressionData&> AdsProviderBase::OnInterstitialAdStartedEvent;
engine::Event<> AdsProviderBase::OnInterstitialAdShowSucceededEvent;
engine::Event<const std::string&> AdsProviderBase::OnInterstitialAdClickedEvent;
engine::Event<const std::string&> AdsProviderBase::OnInterstitialAdFinishedEvent;
engine::Event<const CoreAdImpressionData&> AdsProviderBase::OnRewardedVideoAdStartedEvent;
engine::Event<const std::string&> AdsProviderBase::OnRewardedVideoAdClickedEvent;
engine::Event<> AdsProviderBase::OnRewardedVideoAdRewardedEvent;

void AdsProviderBase::OnInterstitialAdStarted(const CoreAdImpressionData& data) {
    OnInterstitialAdStartedEvent.Invoke(data);
}
void AdsProviderBase::OnInterstitialAdShowSucceeded() { OnInterstitialAdShowSucceededEvent.Invoke(); }
void AdsProviderBase::OnInterstitialAdClicked(const std::string& location) {
    OnInterstitialAdClickedEvent.Invoke(location);
}
void AdsProviderBase::OnInterstitialAdFinished(const std::string& adUnit) {
    OnInterstitialAdFinishedEvent.Invoke(adUnit);
}
void AdsProviderBase::OnRewardedVideoAdStarted(const CoreAdImpressionData& data) {
    OnRewardedVideoAdStartedEvent.Invoke(data);
}
void AdsProviderBase::OnRewardedVideoAdClicked(const std::string& location) {
    OnRewardedVideoAdClickedEvent.Invoke(location);
}
void AdsProviderBase::OnRewardedVideoAdRewarded() { OnRewardedVideoAdRewardedEvent.Invoke(); }

void AdsProviderBase::ResetForTests() {
    OnInterstitialAdStartedEvent.Clear();
    OnInterstitialAdShowSucceededEvent.Clear();
    OnInterstitialAdClickedEvent.Clear();
    OnInterstitialAdFinishedEvent.Clear();
    OnRewardedVideoAdStartedEvent.Clear();
    OnRewardedVideoAdClickedEvent.Clear();
    OnRewardedVideoAdRewardedEvent.Clear();
}

}  // namespace VLAds::Ads
