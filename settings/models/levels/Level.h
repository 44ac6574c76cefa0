#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::LevelDataManager {

#define BALANCY_MODELS_LEVEL_DATA_MANAGER_LEVEL_FIELDS(X)   \
    X(Value, std::string, ClientID)                         \
    X(Value, int32_t, StartingMoves)                        \
    X(Value, std::vector<int32_t>, StartingMovesPerVariant) \
    X(Value, std::vector<std::string>, LevelModels)         \
    X(Value, bool, IsHard)                                  \
    X(Value, bool, IsExtraHard)

// One level: its client id, move budgets and the client ids of its variants.
class Level : public Balancy::Models::BaseModel {
    BALANCY_MODEL("LevelDataManager.Level", BALANCY_MODELS_LEVEL_DATA_MANAGER_LEVEL_FIELDS)
};

}  // namespace Balancy::Models::LevelDataManager
