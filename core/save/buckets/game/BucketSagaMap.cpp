/*
 * Names the level-map bucket and registers the keys for completed levels, granted stars and the
 * played unlock animation.
 */
#include "core/save/buckets/game/BucketSagaMap.h"

std::string BucketSagaMap::GetBucketKey() const { return BUCKET_KEY; }

void BucketSagaMap::AddKeys(ZUDiru::SaveData::KeyBucketTable& keyBucketDict) {
    for (const char* key : {COMPLETED_LEVELS, STARS_GRANTED, UNLOCK_ANIM_PLAYED}) {
        AddKey(keyBucketDict, key);
    }
}
