#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Gameplay {

#define BALANCY_MODELS_GAMEPLAY_AD_SETTINGS_FIELDS(X) \
    X(Value, int32_t, InterstitialStartLevel)         \
    X(Value, int32_t, InterstitialEveryXLevels)

// From which level, and every how many levels, an interstitial follows a level.
class AdSettings : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Gameplay.AdSettings", BALANCY_MODELS_GAMEPLAY_AD_SETTINGS_FIELDS)
};

}  // namespace Balancy::Models::Gameplay
