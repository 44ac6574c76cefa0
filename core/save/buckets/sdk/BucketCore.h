/*
 * Declares a bucket whose constants name both the bucket and its entries: GetBucketKey returns the
 * first and AddKeys registers the rest.
 */
#pragma once

#include "core/save/BucketBase.h"

namespace ZUDiru::SaveData {

// Tracking prompt, push notifications and the fake market.
class BucketCore : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_CORE";
    // Answered and accepted are separate keys, so a refusal can be told apart from a prompt that
    // has not been answered yet.
    static constexpr const char* IDFA_HARD_ANSWERED = "IDFA_HARD_ANSWERED";
    static constexpr const char* IDFA_HARD_ACCEPTED = "IDFA_HARD_ACCEPTED";
    static constexpr const char* PUSH_NOTIFICATION_ENABLED = "PUSH_NOTIFICATION_ENABLED";
    static constexpr const char* PUSH_NOTIFICATION_COUNT = "PUSH_NOTIFICATION_COUNT";
    static constexpr const char* FAKE_MARKET_ENABLED = "FAKE_MARKET_ENABLED";
    static constexpr const char* FAKE_MARKET_PRODUCTS = "FAKE_MARKET_PRODUCTS";

    std::string GetBucketKey() const override;
    void AddKeys(KeyBucketTable& keyBucketDict) override;
};

}  // namespace ZUDiru::SaveData
