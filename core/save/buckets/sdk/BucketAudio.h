/*
 * Declares the audio bucket, with separate keys so that one switch can change without the other.
 */
#pragma once

#include "core/save/BucketBase.h"

namespace ZUDiru::SaveData {

// The player's music and sound switches.
class BucketAudio : public BucketBase {
public:
    // Mixed case and without a BUCKET_ prefix, so the text can't be guessed from the other
    // buckets.
    static constexpr const char* BUCKET_KEY = "Audio";
    static constexpr const char* MUSIC_ENABLED = "MUSIC_ENABLED";
    static constexpr const char* SFX_ENABLED = "SFX_ENABLED";

    std::string GetBucketKey() const override;
    void AddKeys(KeyBucketTable& keyBucketDict) override;
};

}  // namespace ZUDiru::SaveData
