/*
 * Supplies the palette bucket's name and leaves AddKeys to the base class.
 */
#include "core/save/buckets/sdk/BucketPalette.h"

namespace ZUDiru::SaveData {

std::string BucketPalette::GetBucketKey() const { return BUCKET_KEY; }

}  // namespace ZUDiru::SaveData
