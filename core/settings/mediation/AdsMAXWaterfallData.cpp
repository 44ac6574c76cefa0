/*
 * Defines the stored waterfall data, two switches and two platform sections, by passing the
 * header's list through one macro.
 */
#include "core/settings/mediation/AdsMAXWaterfallData.h"

#include <utility>

namespace VLGameSettings {

AdsMAXWaterfallData::~AdsMAXWaterfallData() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAdsMAXWaterfallData, Type, Name)
VLGAMESETTINGS_ADS_MAX_WATERFALL_DATA_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
