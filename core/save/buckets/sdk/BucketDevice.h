/*
 * Declares the device bucket, which registers one key and overrides the step for data from disk
 * with an empty one.
 */
#pragma once

#include "core/save/BucketBase.h"

namespace ZUDiru::SaveData {

// The device's identity: the vendor id.
class BucketDevice : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_DEVICE";
    static constexpr const char* VENDOR_ID = "vendor_id";

    std::string GetBucketKey() const override;
    void AddKeys(KeyBucketTable& keyBucketDict) override;
    void ProcessDataFromDisk() override;
};

}  // namespace ZUDiru::SaveData
