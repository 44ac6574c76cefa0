/*
 * Defines the stored form of the two per-platform key sections, generated from the same list that
 * declares them in the header.
 */
#include "core/settings/mediation/AdsIronsourceAPSSettings.h"

#include <utility>

namespace VLGameSettings {

AdsIronsourceAPSSettings::~AdsIronsourceAPSSettings() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAdsIronsourceAPSSettings, Type, Name)
VLGAMESETTINGS_ADS_IRONSOURCE_APS_SETTINGS_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
