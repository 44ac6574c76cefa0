/*
 * Defines the stored ad-unit lists of one platform by expanding the header's list, which keeps
 * declarations, fields and definitions in step.
 */
#include "core/settings/mediation/AdsMAXWaterfallPlatform.h"

#include <utility>

namespace VLGameSettings {

AdsMAXWaterfallPlatform::~AdsMAXWaterfallPlatform() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAdsMAXWaterfallPlatform, Type, Name)
VLGAMESETTINGS_ADS_MAX_WATERFALL_PLATFORM_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
