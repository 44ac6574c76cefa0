/*
 * Names the analytics bucket and registers the flag for the install event in the caller's table.
 */
#include "core/save/buckets/services/BucketAnalytics.h"

namespace ZUDiru::SaveData {

std::string BucketAnalytics::GetBucketKey() const { return BUCKET_KEY; }

void BucketAnalytics::AddKeys(KeyBucketTable& keyBucketDict) {
    for (const char* key : {SENT_PLAYER_INSTALL_EVENT}) {
        AddKey(keyBucketDict, key);
    }
}

}  // namespace ZUDiru::SaveData
