#pragma once

#include <memory>
#include <string>

#include "core/settings/mediation/AdsIronsourceAPSPlatform.h"
#include "settings/models/settings/mediation/AdsIronsourceAPSPlatform.h"

namespace VLGameSettings {

// The APS keys of one platform.
// Built over a sub-model that may be absent: then present with default values, nested sections built
// the same way and lists empty.
class AdsIronsourceAPSPlatformAdapter : public StoredAdsIronsourceAPSPlatform {
public:
    using SectionType = AdsIronsourceAPSPlatform;
    using Model = Balancy::Models::Settings::Core::AdsIronsourceAPSPlatform;

    explicit AdsIronsourceAPSPlatformAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
