/*
 * Registers the booster keys; SaveDataManager reports an error and drops writes to a key left out
 * here.
 */
#include "core/save/buckets/game/BucketBoosters.h"

std::string BucketBoosters::GetBucketKey() const { return BUCKET_KEY; }

void BucketBoosters::AddKeys(ZUDiru::SaveData::KeyBucketTable& keyBucketDict) {
    for (const char* key : {BUCKET_AMOUNT, BUCKET_UNLOCKED, BUCKET_COST_LEVEL, BOOSTER_FTUE}) {
        AddKey(keyBucketDict, key);
    }
}
