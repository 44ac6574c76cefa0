#pragma once

#include <memory>
#include <string>

#include "core/settings/mediation/AdsMAXWaterfallData.h"
#include "settings/models/settings/mediation/AdsMAXWaterfallData.h"

namespace VLGameSettings {

// The MAX waterfalls per platform.
// Built over a sub-model that may be absent: then present with default values, nested sections built
// the same way and lists empty.
class AdsMAXWaterfallDataAdapter : public StoredAdsMAXWaterfallData {
public:
    using SectionType = AdsMAXWaterfallData;
    using Model = Balancy::Models::Settings::Core::AdsMAXWaterfallData;

    explicit AdsMAXWaterfallDataAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
