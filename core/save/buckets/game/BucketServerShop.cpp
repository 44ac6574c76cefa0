/*
 * Names the shop bucket and registers the bare equipped_item_ key, without an item kind after it.
 */
#include "core/save/buckets/game/BucketServerShop.h"

std::string BucketServerShop::GetBucketKey() const { return BUCKET_KEY; }

void BucketServerShop::AddKeys(ZUDiru::SaveData::KeyBucketTable& keyBucketDict) {
    for (const char* key : {EQUIPPED_ITEM}) {
        AddKey(keyBucketDict, key);
    }
}
