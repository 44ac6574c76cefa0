#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_ADS_PLACEMENT_PROVIDER_WATERFALL_PROPERTIES(X) \
    X(List<Text>, Interstitial)                                       \
    X(List<Text>, Playable)                                           \
    X(List<Text>, Reward)                                             \
    X(List<Text>, Banner)                                             \
    X(List<Text>, Native)

// Per ad format, the names of the mediators to use, in order ("IronSource", "MAX"). Read-only once built.
class AdsPlacementProviderWaterfall {
public:
    virtual ~AdsPlacementProviderWaterfall();

    VLGAMESETTINGS_ADS_PLACEMENT_PROVIDER_WATERFALL_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// AdsPlacementProviderWaterfall over plain stored values, each at its type's default until set.
class StoredAdsPlacementProviderWaterfall : public AdsPlacementProviderWaterfall {
public:
    VLGAMESETTINGS_ADS_PLACEMENT_PROVIDER_WATERFALL_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_ADS_PLACEMENT_PROVIDER_WATERFALL_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
