#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
// AdUnit: the mediation SDK's ad-unit identifier.
#define VLGAMESETTINGS_ADS_MAX_PLATFORM_AD_UNITY_PROPERTIES(X) \
    X(Text, AdUnit)                                            \
    X(bool, Enabled)

// One ad unit of a MAX waterfall. Read-only once built.
class AdsMAXPlatformAdUnity {
public:
    virtual ~AdsMAXPlatformAdUnity();

    VLGAMESETTINGS_ADS_MAX_PLATFORM_AD_UNITY_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// AdsMAXPlatformAdUnity over plain stored values, each at its type's default until set.
class StoredAdsMAXPlatformAdUnity : public AdsMAXPlatformAdUnity {
public:
    VLGAMESETTINGS_ADS_MAX_PLATFORM_AD_UNITY_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_ADS_MAX_PLATFORM_AD_UNITY_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
