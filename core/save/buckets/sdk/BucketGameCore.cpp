/*
 * Names the game-core bucket and registers fourteen keys, from stage progress to survey counters.
 */
#include "core/save/buckets/sdk/BucketGameCore.h"

namespace ZUDiru::SaveData {

std::string BucketGameCore::GetBucketKey() const { return BUCKET_KEY; }

void BucketGameCore::AddKeys(KeyBucketTable& keyBucketDict) {
    // The loop uses the constants, so a changed text is picked up here by itself, while a new
    // constant must be added to this list to be registered.
    for (const char* key :
         {PROGRESS_MANAGER_LEVEL_INDEX, PROGRESS_MANAGER_STAGE_INDEX, LAST_ACTIVE_PROGRESS_MANAGER_LEVEL_INDEX,
          LAST_ACTIVE_PROGRESS_MANAGER_STAGE_INDEX, CURRENT_LEVEL_DURATION, CURRENT_LEVEL_AD_WATCHED_DURATION,
          LAST_STAGE_COMPLETED, SIMPLE_BANK_MONEY_CORE, LEVEL_ATTEMPT_COUNT, CURRENT_CLIENT_ID, SURVEY_TIMES_SHOWN,
          SURVEY_GAME_POPUP_TIMES_SHOWN, SURVEY_BOOT_COUNT_LAST_SHOWN, SURVEY_TIMES_CLOSED}) {
        AddKey(keyBucketDict, key);
    }
}

}  // namespace ZUDiru::SaveData
