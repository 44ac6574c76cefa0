/*
 * Declares the debug bucket, which gives the debugger settings a bucket name and key of their own,
 * apart from gameplay data.
 */
#pragma once

#include "core/save/BucketBase.h"

namespace ZUDiru::SaveData {

// Debug tooling state.
class BucketDebug : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_DEBUG";
    static constexpr const char* DEBUGGER_SETTINGS = "debugger_settings";

    std::string GetBucketKey() const override;
    void AddKeys(KeyBucketTable& keyBucketDict) override;
};

}  // namespace ZUDiru::SaveData
