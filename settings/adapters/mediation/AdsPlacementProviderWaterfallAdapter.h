#pragma once

#include <memory>
#include <string>

#include "core/settings/mediation/AdsPlacementProviderWaterfall.h"
#include "settings/models/settings/ads/AdsPlacementProviderWaterfall.h"
#include "settings/models/AdsPlacementProviders.h"

namespace VLGameSettings {

// Per ad format, the names of the mediators its flags select.
// Built over a sub-model that may be absent: then present with default values, nested sections built
// the same way and lists empty.
class AdsPlacementProviderWaterfallAdapter : public StoredAdsPlacementProviderWaterfall {
public:
    using SectionType = AdsPlacementProviderWaterfall;
    using Model = Balancy::Models::Settings::Core::AdsPlacementProviderWaterfall;

    explicit AdsPlacementProviderWaterfallAdapter(const std::shared_ptr<const Model>& model);
    // The names of the values whose bits are set, in ascending value order:
    // 3 gives ["IronSource", "MAX"], 0 an empty list.
    static List<Text> GetSelectedEnumValues(Balancy::Models::AdsPlacementProviders flags);
};

}  // namespace VLGameSettings
