/*
 * Describes the rating prompt with a store link for each mobile platform, two switches and two
 * whole-number thresholds.
 */
#pragma once

#include <cstdint>
#include <string>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

// The Android and iOS links are separate fields, so a change to one leaves the other as it was.
#define BALANCY_MODELS_SETTINGS_CORE_RATING_GENERAL_FIELDS(X) \
    X(Value, std::string, AppstoreAndroidURL)                 \
    X(Value, std::string, AppstoreIOSURL)                     \
    X(Value, bool, Enabled)                                   \
    X(Value, bool, Native)                                    \
    X(Value, int32_t, RatingReviewThreshold)                  \
    X(Value, int32_t, ShowAfterXGames)

// The rating prompt.
class RatingGeneral : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.RatingGeneral", BALANCY_MODELS_SETTINGS_CORE_RATING_GENERAL_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
