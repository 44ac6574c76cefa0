/*
 * Names the level-flow bucket and registers its seven keys in the caller's table; a key constant
 * missing from the list below is not registered here.
 */
#include "core/save/buckets/game/BucketGameplay.h"

std::string BucketGameplay::GetBucketKey() const { return BUCKET_KEY; }

void BucketGameplay::AddKeys(ZUDiru::SaveData::KeyBucketTable& keyBucketDict) {
    for (const char* key : {MILESTONES_SENT, MILESTONES_SENT_COUNTER, EARNED_BOX_REWARDS, LEVEL_ATTEMPTS,
                            LEVEL_CONTINUES, LEVEL_EXTRA_MOVES, FTUE_COMPLETE}) {
        AddKey(keyBucketDict, key);
    }
}
