/*
 * Names the usage-statistics bucket and registers eleven keys, from boot counts to install
 * versions.
 */
#include "core/save/buckets/sdk/BucketUseStats.h"

namespace ZUDiru::SaveData {

std::string BucketUseStats::GetBucketKey() const { return BUCKET_KEY; }

void BucketUseStats::AddKeys(KeyBucketTable& keyBucketDict) {
    // Totals and this-version counts go in as separate keys, so resetting one leaves the other in
    // place.
    for (const char* key :
         {STATS_BOOT_COUNT, STATS_BOOT_COUNT_THIS_VERSION, STATS_SESSION_COUNT, STATS_SESSION_COUNT_THIS_VERSION,
          TOTAL_NUMBER_OF_PLAYS, INTERSTITIALS_WATCHED, STATS_INSTALL_TIME, STATS_SESSION_FINISHED_TIME_STAMP,
          ACCUMULATIVE_SESSION_TIME, CURRENT_INSTALL_VERSION, ORIGINAL_INSTALL_VERSION}) {
        AddKey(keyBucketDict, key);
    }
}

}  // namespace ZUDiru::SaveData
