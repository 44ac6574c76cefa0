/*
 * Builds the game's six buckets and appends them to the caller's list as shared pointers.
 */
#include "core/save/buckets/game/ProjectSaveDataInterface.h"

#include <memory>

#include "core/save/buckets/game/BucketBoosters.h"
#include "core/save/buckets/game/BucketDataSheets.h"
#include "core/save/buckets/game/BucketGameplay.h"
#include "core/save/buckets/game/BucketReward.h"
#include "core/save/buckets/game/BucketSagaMap.h"
#include "core/save/buckets/game/BucketServerShop.h"

void ProjectSaveDataInterface::CreateProjectBuckets(ZUDiru::SaveData::BucketList& bucketsToAdd) {
    // The list is neither cleared nor checked first, so earlier entries stay ahead of these, and a
    // second call on the same list would append six more buckets with the same names.
    bucketsToAdd.push_back(std::make_shared<BucketSagaMap>());
    bucketsToAdd.push_back(std::make_shared<BucketDataSheets>());
    bucketsToAdd.push_back(std::make_shared<BucketServerShop>());
    bucketsToAdd.push_back(std::make_shared<BucketGameplay>());
    bucketsToAdd.push_back(std::make_shared<BucketBoosters>());
    bucketsToAdd.push_back(std::make_shared<BucketReward>());
}
