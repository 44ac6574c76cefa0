#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_ADS_IRONSOURCE_APS_PLATFORM_PROPERTIES(X) \
    X(Text, AppKey)                                              \
    X(Text, InterstitialKey)                                     \
    X(Text, RewardKey)                                           \
    X(Text, BannerKey)

// The APS keys of one platform. Read-only once built.
class AdsIronsourceAPSPlatform {
public:
    virtual ~AdsIronsourceAPSPlatform();

    VLGAMESETTINGS_ADS_IRONSOURCE_APS_PLATFORM_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// AdsIronsourceAPSPlatform over plain stored values, each at its type's default until set.
class StoredAdsIronsourceAPSPlatform : public AdsIronsourceAPSPlatform {
public:
    VLGAMESETTINGS_ADS_IRONSOURCE_APS_PLATFORM_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_ADS_IRONSOURCE_APS_PLATFORM_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
