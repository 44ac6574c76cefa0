/*
 * Implements the stored ad-score settings; Coefficients can be null, and so can each section
 * inside the list.
 */
#include "core/settings/ads/AdsPlayerAdScore.h"

#include <utility>

namespace VLGameSettings {

AdsPlayerAdScore::~AdsPlayerAdScore() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredAdsPlayerAdScore, Type, Name)
VLGAMESETTINGS_ADS_PLAYER_AD_SCORE_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
