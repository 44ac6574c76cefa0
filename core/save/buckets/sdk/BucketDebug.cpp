/*
 * Names the debug bucket and registers the single debugger-settings key in the caller's table.
 */
#include "core/save/buckets/sdk/BucketDebug.h"

namespace ZUDiru::SaveData {

std::string BucketDebug::GetBucketKey() const { return BUCKET_KEY; }

void BucketDebug::AddKeys(KeyBucketTable& keyBucketDict) {
    for (const char* key : {DEBUGGER_SETTINGS}) {
        AddKey(keyBucketDict, key);
    }
}

}  // namespace ZUDiru::SaveData
