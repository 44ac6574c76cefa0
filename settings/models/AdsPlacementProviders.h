#pragma once

#include <cstdint>

namespace Balancy::Models {

// Ad mediators, as flags: a format may use several.
enum class AdsPlacementProviders : int32_t { IronSource = 1, MAX = 2 };

}  // namespace Balancy::Models
