#pragma once

#include "core/save/BucketBase.h"

// The shop: the equipped item per item kind (sub-key).
class BucketServerShop : public ZUDiru::SaveData::BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_SERVER_SHOP";
    static constexpr const char* EQUIPPED_ITEM = "equipped_item_";

    std::string GetBucketKey() const override;
    void AddKeys(ZUDiru::SaveData::KeyBucketTable& keyBucketDict) override;
};
