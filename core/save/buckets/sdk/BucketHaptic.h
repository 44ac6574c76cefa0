/*
 * Declares the haptics bucket, which holds one switch apart from the audio ones.
 */
#pragma once

#include "core/save/BucketBase.h"

namespace ZUDiru::SaveData {

// The player's haptics switch.
class BucketHaptic : public BucketBase {
public:
    // The text ends in _MANAGER although the class name does not, so it can't be derived from the
    // class.
    static constexpr const char* BUCKET_KEY = "BUCKET_HAPTIC_MANAGER";
    static constexpr const char* HAPTIC_ENABLED = "haptic_enabled";

    std::string GetBucketKey() const override;
    void AddKeys(KeyBucketTable& keyBucketDict) override;
};

}  // namespace ZUDiru::SaveData
