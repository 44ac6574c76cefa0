/*
 * Weighs one metric, named by a string, for the player ad score; AdsPlayerAdScore holds a list of
 * these.
 */
#pragma once

#include <cstdint>
#include <string>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

// RelativeWeight and Weight are separate inputs, one fractional and one whole; neither is computed
// from the other here.
#define BALANCY_MODELS_SETTINGS_CORE_ADS_SCORE_COEFICIENT_FIELDS(X) \
    X(Value, float, RelativeWeight)                                 \
    X(Value, int32_t, TimeInterval)                                 \
    X(Value, int32_t, Weight)                                       \
    X(Value, std::string, Metric)

// One metric of the player ad score.
class AdsScoreCoeficient : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsScoreCoeficient", BALANCY_MODELS_SETTINGS_CORE_ADS_SCORE_COEFICIENT_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
