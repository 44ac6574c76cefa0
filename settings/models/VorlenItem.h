#pragma once

#include <cstdint>
#include <string>

#include "settings/liveops/ModelMacros.h"
#include "settings/models/smartobjects/ImageReference.h"
#include "settings/models/smartobjects/Item.h"

namespace Balancy::Models {

#define BALANCY_MODELS_VORLEN_ITEM_FIELDS(X)                       \
    X(Value, std::string, ClientID)                                \
    X(Held, Balancy::Models::SmartObjects::ImageReference, Sprite) \
    X(Value, int32_t, GiftedAtRegistration)

// An item of the game: its client id, picture and the amount given at registration.
class VorlenItem : public Balancy::Models::SmartObjects::Item {
    BALANCY_DERIVED_MODEL("VorlenItem", Balancy::Models::SmartObjects::Item, BALANCY_MODELS_VORLEN_ITEM_FIELDS)
};

}  // namespace Balancy::Models
