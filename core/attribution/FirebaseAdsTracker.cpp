/*
 * Keeps the running number of watched ads in save data and logs an event at every multiple of
 * five.
 */
#include "core/attribution/FirebaseAdsTracker.h"

#include <string>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/save/buckets/services/BucketAds.h"
#include "platform/crash/CrashSuite.h"

namespace VLAttribution::Attribution {

using ZUDiru::Debugging::Debugger;

void FirebaseAdsTracker::FirebaseAdWatchedEvent() {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    // The saved number is the source and the static one a copy: with 4 saved, this ad makes 5 and
    // logs "ads_watched_5". Without core the count is 1 each time, so nothing is reported.
    count = (core ? core->GetInt(ZUDiru::SaveData::BucketAds::CUSTOM_FIREBASE_AD, 0) : 0) + 1;
    Debugger::Log("Ad watched, count = " + std::to_string(count), SharedSystems::ADS, Debugger::RED);
    if (count % 5 == 0) {
        platform::crash::CrashSuite::LogEvent("ads_watched_" + std::to_string(count), {});
        Debugger::Log("Ad was watched , count =   " + std::to_string(count), SharedSystems::ADS, Debugger::GREEN);
    }
    if (core) core->SetInt(ZUDiru::SaveData::BucketAds::CUSTOM_FIREBASE_AD, count);
}

}  // namespace VLAttribution::Attribution
