#pragma once

#include <memory>
#include <string>

#include "core/settings/services/AppsFlyer.h"
#include "settings/models/settings/services/AppsFlyer.h"

namespace VLGameSettings {

// Attribution: its custom events, and the values of its General part.
// Built from the model's singleton; when the model is absent every value stays at its default (unless
// said otherwise) and the nested sections stay null.
class AppsFlyerAdapter : public StoredAppsFlyer {
public:
    using SectionType = AppsFlyer;
    using Model = Balancy::Models::Settings::Core::AppsFlyer;

    explicit AppsFlyerAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
