#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace VLAnalytics::Analytics {

// The game's way to show ads: it decides whether an interstitial is due at
// this level at all, and brackets every ad with an "ad_watch" event (ad type,
// placement, outcome, the game-state and inventory packets). Each call's
// callbacks run exactly once, whatever the ads service answers or not.
class AdsAnalytics {
public:
    using Action = std::function<void()>;

    AdsAnalytics() = delete;

    static constexpr const char* EVENT_NAME = "ad_watch";
    static constexpr const char* TYPE_INTERSTITIAL = "interstitial";
    static constexpr const char* TYPE_REWARD = "reward";

    // Shows an interstitial only without no-ads, from the remote start level
    // on and at every Nth level (N below 1 counts as 1); finished runs after
    // the ad, or at once when none is due. The event's outcome is whether
    // an interstitial reached the screen.
    static void ShowInterstitialAd(const std::string& location, Action finished);
    // A rewarded video: success only when it was watched to the end, fail
    // (when given) for anything else. The event is opened before the video
    // is asked for and closed with the outcome before the callback runs.
    static void ShowRewardAd(const std::string& location, Action success, Action fail = nullptr);

    // Whether the interstitial rule lets one follow the level of this
    // zero-based index (level number index + 1).
    static bool IsInterstitialDue(int32_t currentLevelIndex);

    // Opens an "ad_watch" event and returns its key (-1 without analytics).
    static int32_t StartAdsEvent(const std::string& adType, const std::string& location);
    // Closes the event of the key with the outcome, which sends it.
    static void SendAdsEvent(int32_t key, bool success);
    // The latest event opened.
    static void SendAdsEvent(bool success) { SendAdsEvent(s_key, success); }
    static int32_t LatestKey() { return s_key; }

    static void ResetForTests() { s_key = 0; }

private:
    static int32_t s_key;
};

}  // namespace VLAnalytics::Analytics
