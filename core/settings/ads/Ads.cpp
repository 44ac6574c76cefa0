/*
 * Implements the stored top-level ad settings; reading a section shares its snapshot instead of
 * cloning it.
 */
#include "core/settings/ads/Ads.h"

#include <utility>

namespace VLGameSettings {

Ads::~Ads() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAds, Type, Name)
VLGAMESETTINGS_ADS_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
