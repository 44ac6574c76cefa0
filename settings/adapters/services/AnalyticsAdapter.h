#pragma once

#include <memory>
#include <string>

#include "core/settings/services/Analytics.h"
#include "settings/models/settings/services/Analytics.h"

namespace VLGameSettings {

// The analytics upload, from the General part of the Analytics model.
// Built from the model's singleton; when the model is absent every value stays at its default (unless
// said otherwise) and the nested sections stay null.
class AnalyticsAdapter : public StoredAnalytics {
public:
    using SectionType = Analytics;
    using Model = Balancy::Models::Settings::Core::Analytics;

    explicit AnalyticsAdapter(const std::shared_ptr<const Model>& model);
};

}  // namespace VLGameSettings
