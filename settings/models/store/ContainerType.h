#pragma once

#include <cstdint>

namespace Balancy::Models::Store {

// The tile layout of a shop product.
enum class ContainerType : int32_t {
    FULL_SIZE = 0,
    HALF_HEIGHT = 1,
    HALF_WIDTH = 2,
    THIRD_WIDTH = 3,
    HALF_WIDTH_FEATURE_IMAGE = 4,
    THIRD_WIDTH_FEATURE_IMAGE = 5,
    BEGINNER = 6,
    MASTER = 7,
    MEGA = 8,
    POPULAR = 9,
    SUPER = 10,
};

}  // namespace Balancy::Models::Store
