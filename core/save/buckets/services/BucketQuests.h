#pragma once

#include "core/save/BucketBase.h"

namespace ZUDiru::SaveData {

// Quests bucket; the store does not create it, a subsystem that wants it adds it.
class BucketQuests : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_QUESTS";

    std::string GetBucketKey() const override;
};

}  // namespace ZUDiru::SaveData
