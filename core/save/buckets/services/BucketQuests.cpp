/*
 * Supplies the quests bucket's name; it has no AddKeys of its own.
 */
#include "core/save/buckets/services/BucketQuests.h"

namespace ZUDiru::SaveData {

std::string BucketQuests::GetBucketKey() const { return BUCKET_KEY; }

}  // namespace ZUDiru::SaveData
