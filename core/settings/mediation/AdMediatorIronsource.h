#pragma once

#include "core/settings/mediation/AdsIronsourceAPSSettings.h"
#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_AD_MEDIATOR_IRONSOURCE_PROPERTIES(X) \
    X(Section<AdsIronsourceAPSSettings>, APS)               \
    X(Text, AppKeyIos)                                      \
    X(Text, AppKeyAndroid)                                  \
    X(Text, AppKeyChina)                                    \
    X(bool, AdQuality)

// The IronSource mediator's keys. Read-only once built.
class AdMediatorIronsource {
public:
    virtual ~AdMediatorIronsource();

    VLGAMESETTINGS_AD_MEDIATOR_IRONSOURCE_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// AdMediatorIronsource over plain stored values, each at its type's default until set.
class StoredAdMediatorIronsource : public AdMediatorIronsource {
public:
    VLGAMESETTINGS_AD_MEDIATOR_IRONSOURCE_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_AD_MEDIATOR_IRONSOURCE_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
