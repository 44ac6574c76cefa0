/*
 * Configures the analytics upload with three plain values: a whole-number send count, the endpoint
 * as a string and a flag for debug mode.
 */
#pragma once

#include <cstdint>
#include <string>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

#define BALANCY_MODELS_SETTINGS_CORE_ANALYTICS_GENERAL_FIELDS(X) \
    X(Value, int32_t, CountToSend)                               \
    X(Value, std::string, ApiEndPoint)                           \
    X(Value, bool, DebugMode)

// Analytics upload.
class AnalyticsGeneral : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AnalyticsGeneral", BALANCY_MODELS_SETTINGS_CORE_ANALYTICS_GENERAL_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
