/*
 * Forms the analytics section, whose one Ref leads to the endpoint, the send count and the debug
 * flag in AnalyticsGeneral.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/services/AnalyticsGeneral.h"

namespace Balancy::Models::Settings::Core {

#define BALANCY_MODELS_SETTINGS_CORE_ANALYTICS_FIELDS(X)               \
    X(Ref, Balancy::Models::Settings::Core::AnalyticsGeneral, General)

// The analytics section.
class Analytics : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.Analytics", BALANCY_MODELS_SETTINGS_CORE_ANALYTICS_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
