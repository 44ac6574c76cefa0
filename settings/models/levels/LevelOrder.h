#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"
#include "settings/models/levels/Level.h"

namespace Balancy::Models::LevelDataManager {

#define BALANCY_MODELS_LEVEL_DATA_MANAGER_LEVEL_ORDER_FIELDS(X) \
    X(Refs, Balancy::Models::LevelDataManager::Level, Levels)   \
    X(Value, int32_t, LoopLastXLevels)

// The levels in play order, and how many of the last ones repeat.
class LevelOrder : public Balancy::Models::BaseModel {
    BALANCY_MODEL("LevelDataManager.LevelOrder", BALANCY_MODELS_LEVEL_DATA_MANAGER_LEVEL_ORDER_FIELDS)
};

}  // namespace Balancy::Models::LevelDataManager
