#pragma once

#include <memory>
#include <string>

#include "core/settings/ads/AdsPlayerAdScore.h"
#include "settings/models/settings/ads/AdsPlayerAdScore.h"

namespace VLGameSettings {

// The player ad score, held in the Ads model.
// Built over a sub-model that may be absent: then present with default values, nested sections built
// the same way and lists empty.
class AdsPlayerAdScoreAdapter : public StoredAdsPlayerAdScore {
public:
    using SectionType = AdsPlayerAdScore;
    using Model = Balancy::Models::Settings::Core::AdsPlayerAdScore;

    explicit AdsPlayerAdScoreAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
