/*
 * Declares the bucket that keeps ad impressions, their revenue and the no-ads entries together
 * under one name.
 */
#pragma once

#include "core/save/BucketBase.h"

namespace ZUDiru::SaveData {

// Ad counters and no-ads state.
class BucketAds : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_ADS";
    static constexpr const char* CUSTOM_FIREBASE_AD = "custom_firebase_ad";
    static constexpr const char* TOTAL_INT_IMPRESSIONS_WATCHED = "total_int_impressions_watched";
    static constexpr const char* TOTAL_INT_IMPRESSIONS_REVENUE = "total_int_impressions_revenue";
    static constexpr const char* ADS_WATCHED = "ads_watched";
    // Free no-ads time and the purchase have separate keys, so clearing the temporary one leaves
    // the purchased state in place.
    static constexpr const char* FREE_NO_ADS_TIME = "free_no_ads_time";
    static constexpr const char* HAS_PURCHASED_NO_ADS = "has_purchased_no_ads";
    static constexpr const char* CASH = "cash";

    std::string GetBucketKey() const override;
    void AddKeys(KeyBucketTable& keyBucketDict) override;
};

}  // namespace ZUDiru::SaveData
