#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/VorlenItem.h"

namespace Balancy::Models::Inventory {

// A currency item (coins, paint points).
class Currency : public Balancy::Models::VorlenItem {
    BALANCY_DERIVED_MODEL("Inventory.Currency", Balancy::Models::VorlenItem, BALANCY_NO_FIELDS)
};

}  // namespace Balancy::Models::Inventory
