#pragma once

#include "core/settings/mediation/AdsIronsourceAPSPlatform.h"
#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_ADS_IRONSOURCE_APS_SETTINGS_PROPERTIES(X) \
    X(Section<AdsIronsourceAPSPlatform>, IOS)                    \
    X(Section<AdsIronsourceAPSPlatform>, Android)

// The APS keys per platform. Read-only once built.
class AdsIronsourceAPSSettings {
public:
    virtual ~AdsIronsourceAPSSettings();

    VLGAMESETTINGS_ADS_IRONSOURCE_APS_SETTINGS_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// AdsIronsourceAPSSettings over plain stored values, each at its type's default until set.
class StoredAdsIronsourceAPSSettings : public AdsIronsourceAPSSettings {
public:
    VLGAMESETTINGS_ADS_IRONSOURCE_APS_SETTINGS_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_ADS_IRONSOURCE_APS_SETTINGS_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
