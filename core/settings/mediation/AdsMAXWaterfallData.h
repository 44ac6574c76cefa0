#pragma once

#include "core/settings/mediation/AdsMAXWaterfallPlatform.h"
#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_ADS_MAX_WATERFALL_DATA_PROPERTIES(X) \
    X(bool, EnableMultipleWaterfalls)                       \
    X(bool, EnableWaterfallsShuffle)                        \
    X(Section<AdsMAXWaterfallPlatform>, IOS)                \
    X(Section<AdsMAXWaterfallPlatform>, Android)

// The MAX waterfalls per platform. Read-only once built.
class AdsMAXWaterfallData {
public:
    virtual ~AdsMAXWaterfallData();

    VLGAMESETTINGS_ADS_MAX_WATERFALL_DATA_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// AdsMAXWaterfallData over plain stored values, each at its type's default until set.
class StoredAdsMAXWaterfallData : public AdsMAXWaterfallData {
public:
    VLGAMESETTINGS_ADS_MAX_WATERFALL_DATA_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_ADS_MAX_WATERFALL_DATA_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
