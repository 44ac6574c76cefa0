#pragma once

#include "core/save/BucketBase.h"

// The level map: completed levels and the unlock animation already played.
class BucketSagaMap : public ZUDiru::SaveData::BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_SAGAMAP";
    static constexpr const char* COMPLETED_LEVELS = "completed_levels";
    static constexpr const char* STARS_GRANTED = "stars_granted";
    static constexpr const char* UNLOCK_ANIM_PLAYED = "unlock_anim_played";

    std::string GetBucketKey() const override;
    void AddKeys(ZUDiru::SaveData::KeyBucketTable& keyBucketDict) override;
};
