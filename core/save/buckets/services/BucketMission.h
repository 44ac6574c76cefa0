#pragma once

#include "core/save/BucketBase.h"

namespace ZUDiru::SaveData {

// Mission bucket; the store does not create it, a subsystem that wants it adds it.
class BucketMission : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_MISSION";

    std::string GetBucketKey() const override;
};

}  // namespace ZUDiru::SaveData
