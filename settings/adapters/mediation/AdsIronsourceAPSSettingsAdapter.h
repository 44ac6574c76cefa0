#pragma once

#include <memory>
#include <string>

#include "core/settings/mediation/AdsIronsourceAPSSettings.h"
#include "settings/models/settings/mediation/AdsIronsourceAPSSettings.h"

namespace VLGameSettings {

// The APS keys per platform.
// Built over a sub-model that may be absent: then present with default values, nested sections built
// the same way and lists empty.
class AdsIronsourceAPSSettingsAdapter : public StoredAdsIronsourceAPSSettings {
public:
    using SectionType = AdsIronsourceAPSSettings;
    using Model = Balancy::Models::Settings::Core::AdsIronsourceAPSSettings;

    explicit AdsIronsourceAPSSettingsAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
