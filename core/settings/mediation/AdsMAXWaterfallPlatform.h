#pragma once

#include "core/settings/mediation/AdsMAXPlatformAdUnity.h"
#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_ADS_MAX_WATERFALL_PLATFORM_PROPERTIES(X) \
    X(List<Section<AdsMAXPlatformAdUnity>>, Interstitial)       \
    X(List<Section<AdsMAXPlatformAdUnity>>, Reward)             \
    X(List<Section<AdsMAXPlatformAdUnity>>, Banner)

// The ad units of each format's waterfall on one platform, in order. Read-only once built.
class AdsMAXWaterfallPlatform {
public:
    virtual ~AdsMAXWaterfallPlatform();

    VLGAMESETTINGS_ADS_MAX_WATERFALL_PLATFORM_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// AdsMAXWaterfallPlatform over plain stored values, each at its type's default until set.
class StoredAdsMAXWaterfallPlatform : public AdsMAXWaterfallPlatform {
public:
    VLGAMESETTINGS_ADS_MAX_WATERFALL_PLATFORM_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_ADS_MAX_WATERFALL_PLATFORM_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
