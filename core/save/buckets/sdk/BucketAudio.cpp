/*
 * Names the audio bucket and registers the music and sound-effect switches as two separate keys.
 */
#include "core/save/buckets/sdk/BucketAudio.h"

namespace ZUDiru::SaveData {

std::string BucketAudio::GetBucketKey() const { return BUCKET_KEY; }

void BucketAudio::AddKeys(KeyBucketTable& keyBucketDict) {
    for (const char* key : {MUSIC_ENABLED, SFX_ENABLED}) {
        AddKey(keyBucketDict, key);
    }
}

}  // namespace ZUDiru::SaveData
