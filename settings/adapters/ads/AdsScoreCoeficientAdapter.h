#pragma once

#include <memory>
#include <string>

#include "core/settings/ads/AdsScoreCoeficient.h"
#include "settings/models/settings/ads/AdsScoreCoeficient.h"

namespace VLGameSettings {

// One coefficient of the player ad score.
// Built over a sub-model that may be absent: then present with default values, nested sections built
// the same way and lists empty.
class AdsScoreCoeficientAdapter : public StoredAdsScoreCoeficient {
public:
    using SectionType = AdsScoreCoeficient;
    using Model = Balancy::Models::Settings::Core::AdsScoreCoeficient;

    explicit AdsScoreCoeficientAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
