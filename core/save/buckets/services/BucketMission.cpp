/*
 * Supplies the mission bucket's name and adds no keys itself.
 */
#include "core/save/buckets/services/BucketMission.h"

namespace ZUDiru::SaveData {

std::string BucketMission::GetBucketKey() const { return BUCKET_KEY; }

}  // namespace ZUDiru::SaveData
