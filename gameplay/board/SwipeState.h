#pragma once

#include <cstdint>

// The axis of a swipe and of a plank. A swipe also carries a sign: +1 toward
// higher columns or rows, -1 toward lower.
enum class SwipeState : int32_t {
    None = 0,
    Horizontal = 1,
    Vertical = 2,
};
