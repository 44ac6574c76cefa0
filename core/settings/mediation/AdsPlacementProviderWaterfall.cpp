/*
 * Defines the stored per-format name lists through one expansion of the header's property list, so
 * a further format needs no edit here.
 */
#include "core/settings/mediation/AdsPlacementProviderWaterfall.h"

#include <utility>

namespace VLGameSettings {

AdsPlacementProviderWaterfall::~AdsPlacementProviderWaterfall() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAdsPlacementProviderWaterfall, Type, Name)
VLGAMESETTINGS_ADS_PLACEMENT_PROVIDER_WATERFALL_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
