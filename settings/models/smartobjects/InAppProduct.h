#pragma once

#include <string>

#include "settings/liveops/ModelMacros.h"
#include "settings/models/smartobjects/SmartObjectEnums.h"

namespace Balancy::Models::SmartObjects {

#define BALANCY_MODELS_SMART_OBJECTS_IN_APP_PRODUCT_FIELDS(X)  \
    X(Value, std::string, ProductId)                           \
    X(Value, Balancy::Models::SmartObjects::ProductType, Type) \
    X(Value, float, Price)

// A store-platform product: its product id, kind and price in US dollars.
class InAppProduct : public Balancy::Models::BaseModel {
    BALANCY_MODEL("SmartObjects.InAppProduct", BALANCY_MODELS_SMART_OBJECTS_IN_APP_PRODUCT_FIELDS)
};

}  // namespace Balancy::Models::SmartObjects
