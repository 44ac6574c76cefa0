#pragma once

#include "core/save/BucketBase.h"

// The version of each downloaded data sheet, with the sheet's system name as sub-key.
class BucketDataSheets : public ZUDiru::SaveData::BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "DATA_SHEETS";
    static constexpr const char* CURRENT_VERSION = "current_version";
    // The version a system has before its first download.
    static constexpr const char* DEFAULT_VERSION = "default";

    std::string GetBucketKey() const override;
    void AddKeys(ZUDiru::SaveData::KeyBucketTable& keyBucketDict) override;
};
