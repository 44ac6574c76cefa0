#pragma once

#include <cstdint>

namespace Balancy::Models::SmartObjects {

// The kind of a store-platform product.
enum class ProductType : int32_t { None = 0, Consumable = 1, NonConsumable = 2, Subscription = 3 };

// How a price is paid: real money, soft currency or rewarded videos.
enum class PriceType : int32_t { Hard = 0, Soft = 1, Ads = 2 };

// The badge of a store slot.
enum class SlotType : int32_t { Default = 0, Popular = 1, Best = 2, New = 3, Great = 4, Limited = 5, Once = 6, Free = 7 };

}  // namespace Balancy::Models::SmartObjects
