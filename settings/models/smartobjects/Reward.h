#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/smartobjects/ItemWithAmount.h"

namespace Balancy::Models::SmartObjects {

#define BALANCY_MODELS_SMART_OBJECTS_REWARD_FIELDS(X)                 \
    X(HeldList, Balancy::Models::SmartObjects::ItemWithAmount, Items)

// What a purchase or a chest gives: amounts of items.
class Reward : public Balancy::Models::BaseModel {
    BALANCY_MODEL("SmartObjects.Reward", BALANCY_MODELS_SMART_OBJECTS_REWARD_FIELDS)
};

}  // namespace Balancy::Models::SmartObjects
