#pragma once

#include <memory>
#include <string>

#include "core/settings/mediation/AdsMAXPlatformAdUnity.h"
#include "settings/models/settings/mediation/AdsMAXPlatformAdUnity.h"

namespace VLGameSettings {

// One ad unit of a waterfall.
// Built over a sub-model that may be absent: then present with default values, nested sections built
// the same way and lists empty.
class AdsMAXPlatformAdUnityAdapter : public StoredAdsMAXPlatformAdUnity {
public:
    using SectionType = AdsMAXPlatformAdUnity;
    using Model = Balancy::Models::Settings::Core::AdsMAXPlatformAdUnity;

    explicit AdsMAXPlatformAdUnityAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
