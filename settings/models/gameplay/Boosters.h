/*
 * Reaches the booster rules through an ordered id list; the BoosterData records are entries of
 * their own in the documents.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/BoosterData.h"

namespace Balancy::Models::Gameplay {

#define BALANCY_MODELS_GAMEPLAY_BOOSTERS_FIELDS(X)      \
    X(Refs, Balancy::Models::BoosterData, BoosterDatas)

// The boosters of the game.
class Boosters : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Gameplay.Boosters", BALANCY_MODELS_GAMEPLAY_BOOSTERS_FIELDS)
};

}  // namespace Balancy::Models::Gameplay
