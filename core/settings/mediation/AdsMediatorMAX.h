#pragma once

#include "core/settings/mediation/AdsMAXWaterfallData.h"
#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_ADS_MEDIATOR_MAX_PROPERTIES(X) \
    X(Section<AdsMAXWaterfallData>, WaterfallData)

// The MAX mediator. Read-only once built.
class AdsMediatorMAX {
public:
    virtual ~AdsMediatorMAX();

    VLGAMESETTINGS_ADS_MEDIATOR_MAX_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// AdsMediatorMAX over plain stored values, each at its type's default until set.
class StoredAdsMediatorMAX : public AdsMediatorMAX {
public:
    VLGAMESETTINGS_ADS_MEDIATOR_MAX_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_ADS_MEDIATOR_MAX_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
