/*
 * Implements the stored settings of one interstitial location; both threshold lists start as null
 * pointers, so check before reading them.
 */
#include "core/settings/ads/AdsInterstitialLocation.h"

#include <utility>

namespace VLGameSettings {

AdsInterstitialLocation::~AdsInterstitialLocation() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAdsInterstitialLocation, Type, Name)
VLGAMESETTINGS_ADS_INTERSTITIAL_LOCATION_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
