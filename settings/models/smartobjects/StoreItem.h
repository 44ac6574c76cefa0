/*
 * Bundles what a buyer sees, the name and picture, with both sides of the sale, the price to pay
 * and the reward to receive.
 */
#pragma once

#include <string>

#include "settings/liveops/ModelMacros.h"
#include "settings/models/smartobjects/ImageReference.h"
#include "settings/models/smartobjects/Price.h"
#include "settings/models/smartobjects/Reward.h"

namespace Balancy::Models::SmartObjects {

// The picture, price and reward are Held here, whereas a StoreSlot reaches its StoreItem through a
// Ref. Price and Reward are both field and type names, hence the full prefix.
#define BALANCY_MODELS_SMART_OBJECTS_STORE_ITEM_FIELDS(X)          \
    X(Value, std::string, Name)                                    \
    X(Held, Balancy::Models::SmartObjects::ImageReference, Sprite) \
    X(Held, Balancy::Models::SmartObjects::Price, Price)           \
    X(Held, Balancy::Models::SmartObjects::Reward, Reward)

// Something the store sells: name, picture, price and reward.
class StoreItem : public Balancy::Models::BaseModel {
    BALANCY_MODEL("SmartObjects.StoreItem", BALANCY_MODELS_SMART_OBJECTS_STORE_ITEM_FIELDS)
};

}  // namespace Balancy::Models::SmartObjects
