/*
 * Collects the cross-promotion settings in one flat model: a privacy link, device and version
 * values, no-fill switches, ad-test probabilities and timers.
 */
#pragma once

#include <cstdint>
#include <string>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

// SystemVersion is a string, so a dotted version such as 12.4.1 fits. Comparing two of them as
// plain text would put 10.0 before 9.0, so an ordered check has to split them into numbers first.
// The two probabilities are floats and can hold fractions, while the cooldown and the request
// timer are 64-bit whole numbers.
#define BALANCY_MODELS_SETTINGS_CORE_XPROMO_GENERAL_FIELDS(X) \
    X(Value, std::string, PrivacyURL)                         \
    X(Value, int32_t, TestingAdsResetTime)                    \
    X(Value, int32_t, SystemMemorySize)                       \
    X(Value, std::string, SystemVersion)                      \
    X(Value, std::string, AppstoreWebsiteUserAgent)           \
    X(Value, bool, InterstitialNoFillAllowed)                 \
    X(Value, bool, RewardNoFillAllowed)                       \
    X(Value, bool, OnlyNoFillMode)                            \
    X(Value, bool, SimulationMode)                            \
    X(Value, bool, Enabled)                                   \
    X(Value, bool, EnableLowEndDeviceSupportTest)             \
    X(Value, float, TestingAdProbabilityMargin)               \
    X(Value, float, TestingAdExclusiveProbability)            \
    X(Value, bool, UseAdExclusiveFlag)                        \
    X(Value, int64_t, NoFillCooldown)                         \
    X(Value, int64_t, PredictRequestTimer)

// Cross-promotion and ad-testing switches.
class XPromoGeneral : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.XPromoGeneral", BALANCY_MODELS_SETTINGS_CORE_XPROMO_GENERAL_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
