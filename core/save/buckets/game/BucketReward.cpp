/*
 * Names the reward bucket and registers the claimed-count key in the table it is given.
 */
#include "core/save/buckets/game/BucketReward.h"

std::string BucketReward::GetBucketKey() const { return BUCKET_KEY; }

void BucketReward::AddKeys(ZUDiru::SaveData::KeyBucketTable& keyBucketDict) {
    for (const char* key : {REWARD_CLAIMED}) {
        AddKey(keyBucketDict, key);
    }
}
