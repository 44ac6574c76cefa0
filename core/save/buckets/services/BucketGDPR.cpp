/*
 * Names the consent bucket and registers the answer and its time as bare keys, without a consent
 * id.
 */
#include "core/save/buckets/services/BucketGDPR.h"

namespace ZUDiru::SaveData {

std::string BucketGDPR::GetBucketKey() const { return BUCKET_KEY; }

void BucketGDPR::AddKeys(KeyBucketTable& keyBucketDict) {
    for (const char* key : {AGREED, TIME_AGREED}) {
        AddKey(keyBucketDict, key);
    }
}

}  // namespace ZUDiru::SaveData
