#pragma once

#include <optional>
#include <string>

#include "core/json/JsonValue.h"
#include "engine/runtime/Event.h"

namespace VLAds::Ads {

struct CoreAdImpressionData;

// Base of an ad provider. Providers report back through the shared static
// events, so a listener cannot tell which provider raised one. Only the part
// the SDK core reads lives here; the ad subsystem builds on it.
class AdsProviderBase {
public:
    virtual ~AdsProviderBase() = default;

    virtual std::string GetProviderName() { return ""; }
    // The provider's waterfall status for diagnostics, or none.
    virtual std::optional<ZUDiru::Utils::JsonTable> GetWaterfallStatusData() { return std::nullopt; }

    // An interstitial has been displayed.
    static engine::Event<const CoreAdImpressionData&> OnInterstitialAdStartedEvent;
    static engine::Event<> OnInterstitialAdShowSucceededEvent;
    // The user tapped a shown interstitial (location).
    static engine::Event<const std::string&> OnInterstitialAdClickedEvent;
    // A displayed interstitial was hidden (ad unit).
    static engine::Event<const std::string&> OnInterstitialAdFinishedEvent;
    static engine::Event<const CoreAdImpressionData&> OnRewardedVideoAdStartedEvent;
    static engine::Event<const std::string&> OnRewardedVideoAdClickedEvent;
    // A rewarded video granted its reward.
    static engine::Event<> OnRewardedVideoAdRewardedEvent;

    static void OnInterstitialAdStarted(const CoreAdImpressionData& data);
    static void OnInterstitialAdShowSucceeded();
    static void OnInterstitialAdClicked(const std::string& location);
    static void OnInterstitialAdFinished(const std::string& adUnit);
    static void OnRewardedVideoAdStarted(const CoreAdImpressionData& data);
    static void OnRewardedVideoAdClicked(const std::string& location);
    static void OnRewardedVideoAdRewarded();

    static void ResetForTests();
};

}  // namespace VLAds::Ads
