/*
 * Pairs a reference to an item with a count, so a price and a reward can name the same Item in
 * different amounts.
 */
#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"
#include "settings/models/smartobjects/Item.h"

namespace Balancy::Models::SmartObjects {

// The first row's type is fully qualified, which keeps it distinct from the field Item.
#define BALANCY_MODELS_SMART_OBJECTS_ITEM_WITH_AMOUNT_FIELDS(X) \
    X(Ref, Balancy::Models::SmartObjects::Item, Item)           \
    X(Value, int32_t, Count)

// An amount of one item.
class ItemWithAmount : public Balancy::Models::BaseModel {
    BALANCY_MODEL("SmartObjects.ItemWithAmount", BALANCY_MODELS_SMART_OBJECTS_ITEM_WITH_AMOUNT_FIELDS)
};

}  // namespace Balancy::Models::SmartObjects
