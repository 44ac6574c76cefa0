/*
 * Supplies the bank bucket's name; the class registers no keys itself.
 */
#include "core/save/buckets/sdk/BucketBank.h"

namespace ZUDiru::SaveData {

std::string BucketBank::GetBucketKey() const { return BUCKET_KEY; }

}  // namespace ZUDiru::SaveData
