/*
 * Builds the player ad score settings from a list of weighted metrics and two whole numbers, as a
 * part held by Ads.
 */
#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/ads/AdsScoreCoeficient.h"

namespace Balancy::Models::Settings::Core {

// Coefficients is a HeldList and not Refs: its entries are models within this one, not ids to look
// up.
#define BALANCY_MODELS_SETTINGS_CORE_ADS_PLAYER_AD_SCORE_FIELDS(X)                 \
    X(Value, int32_t, MaxAdTimeCompensation)                                       \
    X(Value, int32_t, NoFillThresholdScaleFactor)                                  \
    X(HeldList, Balancy::Models::Settings::Core::AdsScoreCoeficient, Coefficients)

// The player ad score.
class AdsPlayerAdScore : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsPlayerAdScore", BALANCY_MODELS_SETTINGS_CORE_ADS_PLAYER_AD_SCORE_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
