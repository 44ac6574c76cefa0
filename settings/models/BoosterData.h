#pragma once

#include <cstdint>
#include <string>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models {

#define BALANCY_MODELS_BOOSTER_DATA_FIELDS(X) \
    X(Value, std::string, ClientId)           \
    X(Value, int32_t, UnlockLevel)            \
    X(Value, int32_t, UnlockUses)             \
    X(Value, int32_t, InitialCost)            \
    X(Value, int32_t, IncrementCost)          \
    X(Value, int32_t, LevelCap)               \
    X(Value, int32_t, PricePackOf3)

// Unlock and price rules of one booster, by its client id.
class BoosterData : public BaseModel {
    BALANCY_MODEL("BoosterData", BALANCY_MODELS_BOOSTER_DATA_FIELDS)
};

}  // namespace Balancy::Models
