/*
 * Names the haptics bucket and registers its on-off key in the caller's table.
 */
#include "core/save/buckets/sdk/BucketHaptic.h"

namespace ZUDiru::SaveData {

std::string BucketHaptic::GetBucketKey() const { return BUCKET_KEY; }

void BucketHaptic::AddKeys(KeyBucketTable& keyBucketDict) {
    for (const char* key : {HAPTIC_ENABLED}) {
        AddKey(keyBucketDict, key);
    }
}

}  // namespace ZUDiru::SaveData
