#pragma once

#include <string>

#include "settings/liveops/ModelMacros.h"
#include "settings/models/smartobjects/StoreItem.h"

namespace Balancy::Models {

#define BALANCY_MODELS_VORLEN_STORE_ITEM_FIELDS(X) \
    X(Value, std::string, ClientId)

// A store item of the game, with its client id.
class VorlenStoreItem : public Balancy::Models::SmartObjects::StoreItem {
    BALANCY_DERIVED_MODEL("VorlenStoreItem", Balancy::Models::SmartObjects::StoreItem, BALANCY_MODELS_VORLEN_STORE_ITEM_FIELDS)
};

}  // namespace Balancy::Models
