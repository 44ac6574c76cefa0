/*
 * Declares the bucket for level, milestone, box-reward and tutorial entries, whose constants are
 * the texts that the registration loop passes on.
 */
#pragma once

#include "core/save/BucketBase.h"

// The level flow, tutorials and milestones.
class BucketGameplay : public ZUDiru::SaveData::BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_GAMEPLAY";
    // This text and ftue_complete are lower case while the other keys are upper case, so use the
    // constants instead of retyping them.
    static constexpr const char* MILESTONES_SENT = "milestones_sent";
    static constexpr const char* MILESTONES_SENT_COUNTER = "MILESTONES_SENT_COUNTER";
    static constexpr const char* EARNED_BOX_REWARDS = "EARNED_BOX_REWARDS";
    static constexpr const char* LEVEL_ATTEMPTS = "LEVEL_ATTEMPTS";
    static constexpr const char* LEVEL_CONTINUES = "LEVEL_CONTINUES";
    static constexpr const char* LEVEL_EXTRA_MOVES = "LEVEL_EXTRA_MOVES";
    static constexpr const char* FTUE_COMPLETE = "ftue_complete";

    std::string GetBucketKey() const override;
    void AddKeys(ZUDiru::SaveData::KeyBucketTable& keyBucketDict) override;
};
