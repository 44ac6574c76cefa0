/*
 * Brings together the attribution window, the conversion method with its two tables, the switches
 * for sending conversion and revenue data, and the idle threshold.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

// The conversion tables, one of floats and one of strings, are separate fields, so an edit to one
// doesn't carry over to the other. Units differ between rows: one hour is 1 in
// SystemDisableAfterHours but 3600 in IdleThresholdSeconds.
#define BALANCY_MODELS_SETTINGS_CORE_APPS_FLYER_GENERAL_FIELDS(X)  \
    X(Value, int32_t, SystemDisableAfterHours)                     \
    X(Value, int32_t, AttributionWindow)                           \
    X(Value, std::string, ConversionMethod)                        \
    X(Value, std::vector<float>, ConversionTable)                  \
    X(Value, std::vector<std::string>, ConversionTableWithStrings) \
    X(Value, bool, SendConversionData)                             \
    X(Value, bool, SendRevenueData)                                \
    X(Value, int32_t, IdleThresholdSeconds)

// Attribution and conversion values.
class AppsFlyerGeneral : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AppsFlyerGeneral", BALANCY_MODELS_SETTINGS_CORE_APPS_FLYER_GENERAL_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
