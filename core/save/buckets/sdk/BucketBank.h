#pragma once

#include "core/save/BucketBase.h"

namespace ZUDiru::SaveData {

// Bank bucket; the store does not create it, a subsystem that wants it adds it.
class BucketBank : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_BANK";

    std::string GetBucketKey() const override;
};

}  // namespace ZUDiru::SaveData
