#pragma once

#include <cstdint>
#include <string>

#include "core/ads/AdType.h"
#include "engine/runtime/Event.h"

namespace VLAds::Ads {

struct CoreMediatorImpressionData;

// What the ads tell the rest of the program. Holds nothing but the subscriber lists.
class AdEvents {
public:
    AdEvents() = delete;

    static engine::Event<const std::string&> RewardAdShown;
    static engine::Event<const std::string&> RewardAdSkipped;
    static engine::Event<const std::string&> InterstitialAdShown;
    static engine::Event<const std::string&> CrossPromotionAdShown;
    // An interstitial or native ad has finished, or a rewarded video was rewarded or skipped (location).
    static engine::Event<const std::string&> AdShown;
    static engine::Event<> AdStartedShow;
    static engine::Event<> AdFailedShow;
    static engine::Event<const CoreMediatorImpressionData&> OnMediatorRevenuePaidEvent;
    // A provider asks the mediator to show a full-screen ad (provider name).
    static engine::Event<const std::string&> OnFullscreenAdStartedEvent;
    static engine::Event<AdType> OnFullscreenAdFinishedEvent;
    static engine::Event<int64_t> AdBreakFinishedEvent;
    // (ad unit type, rejection cause)
    static engine::Event<const std::string&, const std::string&> AdDisplayFailedRejectionCauseEvent;
    static engine::Event<> OnBannersStatusChangedEvent;

    static void SendRewardAdShownEvent(const std::string& location);
    static void SendRewardAdSkipped(const std::string& location);
    static void SendInterstitialAdShownEvent(const std::string& location);
    static void SendCrossPromotionAdShownEvent(const std::string& location);
    static void SendAdShownEvent(const std::string& location);
    static void SendAdStartedShowEvent();
    static void SendAdFailedShowEvent();
    static void SendMediatorRevenuePaidEvent(const CoreMediatorImpressionData& data);
    static void SendFullscreenAdStartedEvent(const std::string& adsProviderName);
    static void SendFullscreenAdFinishedEvent(AdType adType);
    static void SendAdBreakFinished(int64_t rewardAmount);
    static void SendAdDisplayFailedRejectionCauseEvent(const std::string& adUnitType,
                                                       const std::string& rejectionCause);
    static void SendOnBannersStatusChangedEvent();

    static void ResetForTests();
};

}  // namespace VLAds::Ads
