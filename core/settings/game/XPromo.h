#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
// EnableLowEndDeviceSupportTest: run the low-end device tests.
// NoFillCooldown: ms; 0 means the interstitial global cool-down applies.
#define VLGAMESETTINGS_XPROMO_PROPERTIES(X) \
    X(Text, PrivacyURL)                     \
    X(int32_t, TestingAdsResetTime)         \
    X(int32_t, SystemMemorySize)            \
    X(Text, SystemVersion)                  \
    X(Text, AppstoreWebsiteUserAgent)       \
    X(bool, InterstitialNoFillAllowed)      \
    X(bool, RewardNoFillAllowed)            \
    X(bool, OnlyNoFillMode)                 \
    X(bool, SimulationMode)                 \
    X(bool, Enable)                         \
    X(bool, EnableLowEndDeviceSupportTest)  \
    X(float, TestingAdProbabilityMargin)    \
    X(float, TestingAdExclusiveProbability) \
    X(bool, UseAdExclusiveFlag)             \
    X(int64_t, NoFillCooldown)              \
    X(int64_t, PredictRequestTimer)

// Cross-promotion and ad-testing switches. Read-only once built.
class XPromo {
public:
    virtual ~XPromo();

    VLGAMESETTINGS_XPROMO_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// XPromo over plain stored values, each at its type's default until set.
class StoredXPromo : public XPromo {
public:
    VLGAMESETTINGS_XPROMO_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_XPROMO_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
