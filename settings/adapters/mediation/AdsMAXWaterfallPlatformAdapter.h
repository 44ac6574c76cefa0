#pragma once

#include <memory>
#include <string>

#include "core/settings/mediation/AdsMAXWaterfallPlatform.h"
#include "settings/models/settings/mediation/AdsMAXWaterfallPlatform.h"

namespace VLGameSettings {

// The ad units of one platform's waterfalls, in order.
// Built over a sub-model that may be absent: then present with default values, nested sections built
// the same way and lists empty.
class AdsMAXWaterfallPlatformAdapter : public StoredAdsMAXWaterfallPlatform {
public:
    using SectionType = AdsMAXWaterfallPlatform;
    using Model = Balancy::Models::Settings::Core::AdsMAXWaterfallPlatform;

    explicit AdsMAXWaterfallPlatformAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
