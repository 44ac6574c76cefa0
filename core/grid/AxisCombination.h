#pragma once

#include <cstdint>

namespace VLGrid {

// The scene plane a grid lies in: grid axis 1 (columns), grid axis 2 (rows).
enum class AxisCombination : int32_t {
    XY = 0,
    XZ = 1,
    YZ = 2,
};

}  // namespace VLGrid
