/*
 * Extends the store item model with two value fields, a container type and a category, by passing
 * one field list to the derived-model macro.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/VorlenStoreItem.h"
#include "settings/models/store/Category.h"
#include "settings/models/store/ContainerType.h"

namespace Balancy::Models::Store {

#define BALANCY_MODELS_STORE_PRODUCT_FIELDS(X)                     \
    X(Value, Balancy::Models::Store::ContainerType, ContainerType) \
    X(Value, Balancy::Models::Store::Category, Category)

// A shop product: its tile layout and category.
class Product : public Balancy::Models::VorlenStoreItem {
    // Repeats the base named in the class head; change both together.
    BALANCY_DERIVED_MODEL("Store.Product", Balancy::Models::VorlenStoreItem, BALANCY_MODELS_STORE_PRODUCT_FIELDS)
};

}  // namespace Balancy::Models::Store
