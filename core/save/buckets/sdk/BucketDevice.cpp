/*
 * Names the device bucket and registers the vendor-id key.
 */
#include "core/save/buckets/sdk/BucketDevice.h"

namespace ZUDiru::SaveData {

std::string BucketDevice::GetBucketKey() const { return BUCKET_KEY; }

void BucketDevice::AddKeys(KeyBucketTable& keyBucketDict) {
    for (const char* key : {VENDOR_ID}) {
        AddKey(keyBucketDict, key);
    }
}

// The empty override replaces the base step, so this bucket does nothing here.
void BucketDevice::ProcessDataFromDisk() {}

}  // namespace ZUDiru::SaveData
