#pragma once

#include <memory>
#include <string>

#include "core/settings/ads/Ads.h"
#include "settings/models/settings/ads/Ads.h"

namespace VLGameSettings {

// The ads section from the Ads model: its nested sections, and three switches of its General part.
// Built from the model's singleton; when the model is absent every value stays at its default (unless
// said otherwise) and the nested sections stay null.
class AdsAdapter : public StoredAds {
public:
    using SectionType = Ads;
    using Model = Balancy::Models::Settings::Core::Ads;

    explicit AdsAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
