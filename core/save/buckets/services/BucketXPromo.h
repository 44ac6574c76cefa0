/*
 * Declares the cross-promotion bucket, with one plain impression counter and three campaign
 * entries.
 */
#pragma once

#include "core/save/BucketBase.h"

namespace ZUDiru::SaveData {

// Cross-promotion impressions and campaigns.
class BucketXPromo : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_XPROMO";
    static constexpr const char* IMPRESSIONS_COUNT = "impressions_count";
    // This key and the two below end in an underscore, unlike IMPRESSIONS_COUNT; it is part of the
    // text passed to AddKey.
    static constexpr const char* CAMPAIGN_INDEX = "campaign_index_";
    static constexpr const char* CAMPAIGN_INDEX_TIMESTAMP = "campaign_index_timestamp_";
    static constexpr const char* CAMPAIGN_IMPRESSION_INDEX = "campaign_impression_index_";

    std::string GetBucketKey() const override;
    void AddKeys(KeyBucketTable& keyBucketDict) override;
};

}  // namespace ZUDiru::SaveData
