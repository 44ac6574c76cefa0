#pragma once

#include "core/save/BucketBase.h"

namespace ZUDiru::SaveData {

// Palette bucket; the store does not create it, a subsystem that wants it adds it.
class BucketPalette : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_PALETTE";

    std::string GetBucketKey() const override;
};

}  // namespace ZUDiru::SaveData
