#pragma once

#include <memory>
#include <string>

#include "core/settings/ads/AdsRewardAdBlockerSettings.h"
#include "settings/models/settings/ads/AdsRewardAdBlockerSettings.h"

namespace VLGameSettings {

// The overlay that blocks input while a rewarded video starts.
// Built over a sub-model that may be absent: then present with default values, nested sections built
// the same way and lists empty.
class AdsRewardAdBlockerSettingsAdapter : public StoredAdsRewardAdBlockerSettings {
public:
    using SectionType = AdsRewardAdBlockerSettings;
    using Model = Balancy::Models::Settings::Core::AdsRewardAdBlockerSettings;

    explicit AdsRewardAdBlockerSettingsAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
