/*
 * Names the core bucket and registers six keys: the tracking-prompt answers, the push-notification
 * state and the fake market's switch and products.
 */
#include "core/save/buckets/sdk/BucketCore.h"

namespace ZUDiru::SaveData {

std::string BucketCore::GetBucketKey() const { return BUCKET_KEY; }

void BucketCore::AddKeys(KeyBucketTable& keyBucketDict) {
    for (const char* key : {IDFA_HARD_ANSWERED, IDFA_HARD_ACCEPTED, PUSH_NOTIFICATION_ENABLED, PUSH_NOTIFICATION_COUNT,
                            FAKE_MARKET_ENABLED, FAKE_MARKET_PRODUCTS}) {
        AddKey(keyBucketDict, key);
    }
}

}  // namespace ZUDiru::SaveData
