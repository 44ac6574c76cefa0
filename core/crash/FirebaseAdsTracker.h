#pragma once

namespace ZUDiru::Firebase {

// Counts finished interstitials and rewarded videos for the analytics suite:
// every fifth one is logged as "ads_watched_" with the count.
class FirebaseAdsTracker {
public:
    FirebaseAdsTracker() = delete;

    static void FirebaseAdWatchedEvent();
};

}  // namespace ZUDiru::Firebase
