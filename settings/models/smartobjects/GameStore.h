/*
 * Starts the store tree: a GameStore lists pages, a page lists slots, and a slot refers to the
 * store item it sells.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/smartobjects/StorePage.h"

namespace Balancy::Models::SmartObjects {

#define BALANCY_MODELS_SMART_OBJECTS_GAME_STORE_FIELDS(X)    \
    X(Refs, Balancy::Models::SmartObjects::StorePage, Pages)

// The default store: its pages in order.
class GameStore : public Balancy::Models::BaseModel {
    BALANCY_MODEL("SmartObjects.GameStore", BALANCY_MODELS_SMART_OBJECTS_GAME_STORE_FIELDS)
};

}  // namespace Balancy::Models::SmartObjects
