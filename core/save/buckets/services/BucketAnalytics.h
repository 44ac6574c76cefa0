/*
 * Declares the analytics bucket with a single flag key, a place to remember that the install event
 * has been sent.
 */
#pragma once

#include "core/save/BucketBase.h"

namespace ZUDiru::SaveData {

// Analytics one-off flags.
class BucketAnalytics : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_ANALYTICS";
    static constexpr const char* SENT_PLAYER_INSTALL_EVENT = "sent_player_install_event";

    std::string GetBucketKey() const override;
    void AddKeys(KeyBucketTable& keyBucketDict) override;
};

}  // namespace ZUDiru::SaveData
