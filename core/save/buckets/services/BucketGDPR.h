#pragma once

#include "core/save/BucketBase.h"

namespace ZUDiru::SaveData {

// Consent answers; both keys take the consent id as sub-key.
class BucketGDPR : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "GDPR";
    static constexpr const char* AGREED = "agreed_";
    static constexpr const char* TIME_AGREED = "time_agreed_";

    std::string GetBucketKey() const override;
    void AddKeys(KeyBucketTable& keyBucketDict) override;
};

}  // namespace ZUDiru::SaveData
