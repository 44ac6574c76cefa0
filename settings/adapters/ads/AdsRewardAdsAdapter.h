#pragma once

#include <memory>
#include <string>

#include "core/settings/ads/AdsRewardAds.h"
#include "settings/models/settings/ads/AdsRewardAds.h"

namespace VLGameSettings {

// Rewarded-video settings, held in the Ads model.
// Built over a sub-model that may be absent: then present with default values, nested sections built
// the same way and lists empty.
class AdsRewardAdsAdapter : public StoredAdsRewardAds {
public:
    using SectionType = AdsRewardAds;
    using Model = Balancy::Models::Settings::Core::AdsRewardAds;

    explicit AdsRewardAdsAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
