/*
 * Generates the stored ad unit's member definitions from the header's property list and gives the
 * abstract class its destructor body.
 */
#include "core/settings/mediation/AdsMAXPlatformAdUnity.h"

#include <utility>

namespace VLGameSettings {

AdsMAXPlatformAdUnity::~AdsMAXPlatformAdUnity() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAdsMAXPlatformAdUnity, Type, Name)
VLGAMESETTINGS_ADS_MAX_PLATFORM_AD_UNITY_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
