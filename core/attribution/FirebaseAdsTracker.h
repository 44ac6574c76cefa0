#pragma once

#include <cstdint>

namespace VLAttribution::Attribution {

// Counts watched ads across sessions ("custom_firebase_ad" in save data) and
// reports every fifth one to the analytics suite as "ads_watched_" + count.
class FirebaseAdsTracker {
public:
    FirebaseAdsTracker() = delete;

    // A shown interstitial finished, or a rewarded video granted its reward.
    static void FirebaseAdWatchedEvent();
    static int32_t Count() { return count; }
    static void ResetForTests() { count = 0; }

private:
    static inline int32_t count = 0;
};

}  // namespace VLAttribution::Attribution
