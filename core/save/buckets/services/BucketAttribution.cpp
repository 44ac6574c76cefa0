/*
 * Names the attribution bucket and registers six keys: the migration flag, two totals, the current
 * value and two amounts counted since its last update.
 */
#include "core/save/buckets/services/BucketAttribution.h"

namespace ZUDiru::SaveData {

std::string BucketAttribution::GetBucketKey() const { return BUCKET_KEY; }

void BucketAttribution::AddKeys(KeyBucketTable& keyBucketDict) {
    for (const char* key : {MIGRATED_TO_APPSFLYER, ATTR_TOTAL_IMPRESSIONS, CURRENT_CV, ATTR_TOTAL_REVENUE,
                            REVENUE_SINCE_LAST_CV_UPDATE, SESSION_TIME_SINCE_LAST_CV_UPDATE}) {
        AddKey(keyBucketDict, key);
    }
}

}  // namespace ZUDiru::SaveData
