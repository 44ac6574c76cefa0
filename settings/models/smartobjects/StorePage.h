#pragma once

#include <string>

#include "settings/liveops/ModelMacros.h"
#include "settings/models/smartobjects/StoreSlot.h"

namespace Balancy::Models::SmartObjects {

#define BALANCY_MODELS_SMART_OBJECTS_STORE_PAGE_FIELDS(X)    \
    X(Value, std::string, Name)                              \
    X(Refs, Balancy::Models::SmartObjects::StoreSlot, Slots)

// A page of the store: its display name and its slots in order.
class StorePage : public Balancy::Models::BaseModel {
    BALANCY_MODEL("SmartObjects.StorePage", BALANCY_MODELS_SMART_OBJECTS_STORE_PAGE_FIELDS)
};

}  // namespace Balancy::Models::SmartObjects
