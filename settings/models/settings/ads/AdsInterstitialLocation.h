/*
 * Sets the rules for one interstitial place, from its switch and cooldown to its probability and
 * thresholds; AdsInterstitial lists such records by id.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

// Location is a plain string, apart from the "$id" that references use. The two threshold lists
// are separate vectors, so do not index one by the length of the other.
#define BALANCY_MODELS_SETTINGS_CORE_ADS_INTERSTITIAL_LOCATION_FIELDS(X) \
    X(Value, int64_t, Cooldown)                                          \
    X(Value, bool, CanShow)                                              \
    X(Value, bool, EnableAdBreakPopup)                                   \
    X(Value, std::vector<float>, ImpressionsThreshold)                   \
    X(Value, std::vector<float>, NoFillImpressionsThreshold)             \
    X(Value, std::string, Location)                                      \
    X(Value, float, Probability)

// A place where an interstitial may show.
class AdsInterstitialLocation : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.AdsInterstitialLocation", BALANCY_MODELS_SETTINGS_CORE_ADS_INTERSTITIAL_LOCATION_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
