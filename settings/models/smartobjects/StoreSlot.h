#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/smartobjects/SmartObjectEnums.h"
#include "settings/models/smartobjects/StoreItem.h"

namespace Balancy::Models::SmartObjects {

#define BALANCY_MODELS_SMART_OBJECTS_STORE_SLOT_FIELDS(X)       \
    X(Value, Balancy::Models::SmartObjects::SlotType, Type)     \
    X(Ref, Balancy::Models::SmartObjects::StoreItem, StoreItem)

// One place on a store page: its badge type and the store item it sells.
class StoreSlot : public Balancy::Models::BaseModel {
    BALANCY_MODEL("SmartObjects.StoreSlot", BALANCY_MODELS_SMART_OBJECTS_STORE_SLOT_FIELDS)
};

}  // namespace Balancy::Models::SmartObjects
