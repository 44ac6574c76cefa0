#pragma once

#include <cstdint>

namespace Balancy::Models::Store {

enum class Category : int32_t { Default = 0, NumOf = 1 };

}  // namespace Balancy::Models::Store

namespace Balancy::Models::Shop {

// The same members as the store's; nothing uses it.
enum class Category : int32_t { Default = 0, NumOf = 1 };

}  // namespace Balancy::Models::Shop
