#pragma once

#include <cstdint>
#include <string>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::SmartObjects {

#define BALANCY_MODELS_SMART_OBJECTS_ITEM_FIELDS(X) \
    X(Value, std::string, Name)                     \
    X(Value, int32_t, MaxStack)                     \
    X(Value, int32_t, Type)

// An inventory item of the LiveOps service: display name, how many fit one stack, its kind.
class Item : public Balancy::Models::BaseModel {
    BALANCY_MODEL("SmartObjects.Item", BALANCY_MODELS_SMART_OBJECTS_ITEM_FIELDS)
};

}  // namespace Balancy::Models::SmartObjects
