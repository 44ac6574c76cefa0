/*
 * Names the rating bucket and registers the key that records whether the prompt was shown.
 */
#include "core/save/buckets/services/BucketRating.h"

namespace ZUDiru::SaveData {

std::string BucketRating::GetBucketKey() const { return BUCKET_KEY; }

void BucketRating::AddKeys(KeyBucketTable& keyBucketDict) {
    for (const char* key : {RATING_SHOWN}) {
        AddKey(keyBucketDict, key);
    }
}

}  // namespace ZUDiru::SaveData
