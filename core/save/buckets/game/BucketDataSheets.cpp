/*
 * Supplies the bucket's name and registers its one key through AddKey.
 */
#include "core/save/buckets/game/BucketDataSheets.h"

std::string BucketDataSheets::GetBucketKey() const { return BUCKET_KEY; }

void BucketDataSheets::AddKeys(ZUDiru::SaveData::KeyBucketTable& keyBucketDict) {
    // DEFAULT_VERSION is left out because it is a value, not a key.
    for (const char* key : {CURRENT_VERSION}) {
        AddKey(keyBucketDict, key);
    }
}
