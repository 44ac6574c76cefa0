/*
 * Names the ads bucket and registers seven keys, covering ad counters, impression revenue, the two
 * no-ads entries and cash.
 */
#include "core/save/buckets/services/BucketAds.h"

namespace ZUDiru::SaveData {

std::string BucketAds::GetBucketKey() const { return BUCKET_KEY; }

void BucketAds::AddKeys(KeyBucketTable& keyBucketDict) {
    for (const char* key : {CUSTOM_FIREBASE_AD, TOTAL_INT_IMPRESSIONS_WATCHED, TOTAL_INT_IMPRESSIONS_REVENUE,
                            ADS_WATCHED, FREE_NO_ADS_TIME, HAS_PURCHASED_NO_ADS, CASH}) {
        AddKey(keyBucketDict, key);
    }
}

}  // namespace ZUDiru::SaveData
