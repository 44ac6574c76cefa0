#pragma once

#include "core/save/BucketBase.h"

namespace ZUDiru::SaveData {

// Analytics events waiting for upload, one page per sub-key of "item_json".
class BucketAnalyticsProviderLocalStorage : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_ANALYTICS_PROVIDER_LOCAL_STORAGE";
    static constexpr const char* ITEM_COUNT = "item_count";
    static constexpr const char* ITEM_JSON = "item_json";

    std::string GetBucketKey() const override;
    void AddKeys(KeyBucketTable& keyBucketDict) override;
};

}  // namespace ZUDiru::SaveData
