#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"
#include "settings/models/smartobjects/InAppProduct.h"
#include "settings/models/smartobjects/ItemWithAmount.h"
#include "settings/models/smartobjects/SmartObjectEnums.h"

namespace Balancy::Models::SmartObjects {

#define BALANCY_MODELS_SMART_OBJECTS_PRICE_FIELDS(X)                  \
    X(Value, Balancy::Models::SmartObjects::PriceType, Type)          \
    X(HeldList, Balancy::Models::SmartObjects::ItemWithAmount, Items) \
    X(Ref, Balancy::Models::SmartObjects::InAppProduct, Product)      \
    X(Value, bool, IsVirtual)                                         \
    X(Value, int32_t, Ads)

// What a store item costs: real money (Hard, with a product), soft currency (Soft, items) or rewarded videos (Ads, the ad count).
class Price : public Balancy::Models::BaseModel {
    BALANCY_MODEL("SmartObjects.Price", BALANCY_MODELS_SMART_OBJECTS_PRICE_FIELDS)
};

}  // namespace Balancy::Models::SmartObjects
