#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Gameplay {

#define BALANCY_MODELS_GAMEPLAY_CONTINUE_SETTINGS_FIELDS(X) \
    X(Value, int32_t, CostOfRevive)                         \
    X(Value, int32_t, ReviveExtraMovesGiven)                \
    X(Value, int32_t, ReviveLimit)

// Reviving a lost level: its cost in coins, the moves it gives and how often it may be used.
class ContinueSettings : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Gameplay.ContinueSettings", BALANCY_MODELS_GAMEPLAY_CONTINUE_SETTINGS_FIELDS)
};

}  // namespace Balancy::Models::Gameplay
