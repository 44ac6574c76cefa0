#pragma once

#include "core/settings/services/AppsFlyerCustomEvents.h"
#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
// SystemDisableAfterHours: hours since install after which the attribution system no longer starts.
// IdleThresholdSeconds: seconds without input after which gameplay time stops counting.
#define VLGAMESETTINGS_APPS_FLYER_PROPERTIES(X)           \
    X(List<Section<AppsFlyerCustomEvents>>, CustomEvents) \
    X(int32_t, SystemDisableAfterHours)                   \
    X(int32_t, AttributionWindow)                         \
    X(Text, ConversionMethod)                             \
    X(List<float>, ConversionTable)                       \
    X(List<Text>, ConversionTableWithStrings)             \
    X(bool, SendConversionData)                           \
    X(bool, SendRevenueData)                              \
    X(int32_t, IdleThresholdSeconds)

// Attribution: the events that may be sent and the conversion values. Read-only once built.
class AppsFlyer {
public:
    virtual ~AppsFlyer();

    VLGAMESETTINGS_APPS_FLYER_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// AppsFlyer over plain stored values, each at its type's default until set.
class StoredAppsFlyer : public AppsFlyer {
public:
    VLGAMESETTINGS_APPS_FLYER_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_APPS_FLYER_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
