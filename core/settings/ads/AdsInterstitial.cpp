/*
 * Implements the stored interstitial timing; reading Locations copies a shared pointer, so the
 * list itself is not duplicated.
 */
#include "core/settings/ads/AdsInterstitial.h"

#include <utility>

namespace VLGameSettings {

AdsInterstitial::~AdsInterstitial() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAdsInterstitial, Type, Name)
VLGAMESETTINGS_ADS_INTERSTITIAL_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
