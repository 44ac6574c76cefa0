/*
 * Names the bucket of waiting events and registers the count and the page key, the latter bare,
 * without a page's sub-key.
 */
#include "core/save/buckets/services/BucketAnalyticsProviderLocalStorage.h"

namespace ZUDiru::SaveData {

std::string BucketAnalyticsProviderLocalStorage::GetBucketKey() const { return BUCKET_KEY; }

void BucketAnalyticsProviderLocalStorage::AddKeys(KeyBucketTable& keyBucketDict) {
    for (const char* key : {ITEM_COUNT, ITEM_JSON}) {
        AddKey(keyBucketDict, key);
    }
}

}  // namespace ZUDiru::SaveData
