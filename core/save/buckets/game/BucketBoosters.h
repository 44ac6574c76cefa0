/*
 * Gives the save store a bucket for booster data: it names the bare keys and registers them, while
 * loading and saving are inherited.
 */
#pragma once

#include "core/save/BucketBase.h"

// The boosters: unlocked flags and purchase counts per booster (sub-key).
class BucketBoosters : public ZUDiru::SaveData::BucketBase {
public:
    // Must be unique among buckets, as AddBucket refuses a duplicate unless told to replace.
    static constexpr const char* BUCKET_KEY = "BUCKET_BOOSTERS";
    static constexpr const char* BUCKET_AMOUNT = "BUCKET_AMOUNT";
    static constexpr const char* BUCKET_UNLOCKED = "BUCKET_UNLOCKED";
    static constexpr const char* BUCKET_COST_LEVEL = "BUCKET_COST_LEVEL";
    static constexpr const char* BOOSTER_FTUE = "BOOSTER_FTUE";

    std::string GetBucketKey() const override;
    void AddKeys(ZUDiru::SaveData::KeyBucketTable& keyBucketDict) override;
};
