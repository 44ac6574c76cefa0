/*
 * Names the cross-promotion bucket and registers four keys; the three campaign keys go in with
 * nothing after their trailing underscore.
 */
#include "core/save/buckets/services/BucketXPromo.h"

namespace ZUDiru::SaveData {

std::string BucketXPromo::GetBucketKey() const { return BUCKET_KEY; }

void BucketXPromo::AddKeys(KeyBucketTable& keyBucketDict) {
    for (const char* key : {IMPRESSIONS_COUNT, CAMPAIGN_INDEX, CAMPAIGN_INDEX_TIMESTAMP, CAMPAIGN_IMPRESSION_INDEX}) {
        AddKey(keyBucketDict, key);
    }
}

}  // namespace ZUDiru::SaveData
