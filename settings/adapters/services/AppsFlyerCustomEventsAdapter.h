#pragma once

#include <memory>
#include <string>

#include "core/settings/services/AppsFlyerCustomEvents.h"
#include "settings/models/settings/services/AppsFlyerCustomEvents.h"

namespace VLGameSettings {

// One attribution event that may be sent.
// Built over a sub-model that may be absent: then present with default values, nested sections built
// the same way and lists empty.
class AppsFlyerCustomEventsAdapter : public StoredAppsFlyerCustomEvents {
public:
    using SectionType = AppsFlyerCustomEvents;
    using Model = Balancy::Models::Settings::Core::AppsFlyerCustomEvents;

    explicit AppsFlyerCustomEventsAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
