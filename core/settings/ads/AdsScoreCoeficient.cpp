/*
 * Implements the stored form of one score metric; setters store weights exactly as given, with no
 * range check or normalising.
 */
#include "core/settings/ads/AdsScoreCoeficient.h"

#include <utility>

namespace VLGameSettings {

AdsScoreCoeficient::~AdsScoreCoeficient() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAdsScoreCoeficient, Type, Name)
VLGAMESETTINGS_ADS_SCORE_COEFICIENT_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
