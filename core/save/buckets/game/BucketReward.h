#pragma once

#include "core/save/BucketBase.h"

// The reward chests: how many were claimed (also the next chest's index).
class BucketReward : public ZUDiru::SaveData::BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_REWARD";
    static constexpr const char* REWARD_CLAIMED = "REWARD_CLAIMED";

    std::string GetBucketKey() const override;
    void AddKeys(ZUDiru::SaveData::KeyBucketTable& keyBucketDict) override;
};
