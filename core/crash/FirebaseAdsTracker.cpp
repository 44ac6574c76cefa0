/*
 * Keeps a running count of watched ads in save data and logs an event at multiples of five: count
 * 5 gives ads_watched_5, while 6 logs nothing. Without a core nothing is counted.
 */
#include "core/crash/FirebaseAdsTracker.h"

#include <string>

#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/save/buckets/services/BucketAds.h"
#include "platform/crash/CrashSuite.h"

namespace ZUDiru::Firebase {

void FirebaseAdsTracker::FirebaseAdWatchedEvent() {
    Umbrella::CoreAccess* core = Umbrella::Core();
    if (!core) return;
    const int32_t count = core->GetInt(SaveData::BucketAds::CUSTOM_FIREBASE_AD, 0) + 1;
    core->SetInt(SaveData::BucketAds::CUSTOM_FIREBASE_AD, count);
    if (count % 5 == 0) platform::crash::CrashSuite::LogEvent("ads_watched_" + std::to_string(count), {});
}

}  // namespace ZUDiru::Firebase
