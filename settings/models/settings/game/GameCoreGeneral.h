/*
 * Carries one 64-bit time-out next to the EnableBankAnalytics and ShowNoAds flags.
 */
#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Settings::Core {

// A time-out of five seconds is written as 5000 in TimeoutOnSubsequentBoots.
#define BALANCY_MODELS_SETTINGS_CORE_GAME_CORE_GENERAL_FIELDS(X) \
    X(Value, int64_t, TimeoutOnSubsequentBoots)                  \
    X(Value, bool, EnableBankAnalytics)                          \
    X(Value, bool, ShowNoAds)

// Loading-gate time-out (milliseconds) and game-core switches.
class GameCoreGeneral : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.GameCoreGeneral", BALANCY_MODELS_SETTINGS_CORE_GAME_CORE_GENERAL_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
