#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/VorlenItem.h"

namespace Balancy::Models::Inventory {

// A game item (boosters, the no-ads item).
class GameItem : public Balancy::Models::VorlenItem {
    BALANCY_DERIVED_MODEL("Inventory.GameItem", Balancy::Models::VorlenItem, BALANCY_NO_FIELDS)
};

}  // namespace Balancy::Models::Inventory
