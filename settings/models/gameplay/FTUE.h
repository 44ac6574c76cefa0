/*
 * Keeps three independent tutorial switches in one flat record.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Gameplay {

#define BALANCY_MODELS_GAMEPLAY_FTUE_FIELDS(X) \
    X(Value, bool, GameplayFTUE)               \
    X(Value, bool, HammerFTUE)                 \
    X(Value, bool, SawFTUE)

// Tutorial switches.
class FTUE : public Balancy::Models::BaseModel {
    // Lookups by type match the whole string, so the "Gameplay." prefix is part of the name.
    BALANCY_MODEL("Gameplay.FTUE", BALANCY_MODELS_GAMEPLAY_FTUE_FIELDS)
};

}  // namespace Balancy::Models::Gameplay
