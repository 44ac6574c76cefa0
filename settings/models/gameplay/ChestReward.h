/*
 * Lists the gift box contents as four plain amounts, with no reference to any item model.
 */
#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::Gameplay {

#define BALANCY_MODELS_GAMEPLAY_CHEST_REWARD_FIELDS(X) \
    X(Value, int32_t, Coins)                           \
    X(Value, int32_t, Axe)                             \
    X(Value, int32_t, Chainsaw)                        \
    X(Value, int32_t, PaintPoints)

// Contents of the level-complete gift box.
class ChestReward : public Balancy::Models::BaseModel {
    // Must equal the "$type" of the document entries, since an entry of an unknown type is left
    // out.
    BALANCY_MODEL("Gameplay.ChestReward", BALANCY_MODELS_GAMEPLAY_CHEST_REWARD_FIELDS)
};

}  // namespace Balancy::Models::Gameplay
