/*
 * Defines the stored members for one platform's keys by expanding the header's property list, so a
 * new key is added only there.
 */
#include "core/settings/mediation/AdsIronsourceAPSPlatform.h"

#include <utility>

namespace VLGameSettings {

AdsIronsourceAPSPlatform::~AdsIronsourceAPSPlatform() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAdsIronsourceAPSPlatform, Type, Name)
VLGAMESETTINGS_ADS_IRONSOURCE_APS_PLATFORM_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
