#pragma once

#include "core/save/BucketBase.h"

namespace ZUDiru::SaveData {

// Whether the rating prompt was shown.
class BucketRating : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_RATING";
    static constexpr const char* RATING_SHOWN = "RATING_SHOWN";

    std::string GetBucketKey() const override;
    void AddKeys(KeyBucketTable& keyBucketDict) override;
};

}  // namespace ZUDiru::SaveData
