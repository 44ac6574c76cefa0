/*
 * Links an item to the in-app products that restore it, through a field list handed to the model
 * macro.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/VorlenItem.h"
#include "settings/models/smartobjects/InAppProduct.h"

namespace Balancy::Models::Store {

#define BALANCY_MODELS_STORE_PRODUCT_RESTORE_FIELDS(X)         \
    X(Ref, Balancy::Models::VorlenItem, ItemToRestore)         \
    X(Refs, Balancy::Models::SmartObjects::InAppProduct, IAPs)

// An item that purchases of these products restore.
class ProductRestore : public Balancy::Models::BaseModel {
    // Takes no base argument, unlike the derived-model macro, as the class extends BaseModel
    // directly.
    BALANCY_MODEL("Store.ProductRestore", BALANCY_MODELS_STORE_PRODUCT_RESTORE_FIELDS)
};

}  // namespace Balancy::Models::Store
