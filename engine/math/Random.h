#pragma once

#include <cstdint>

namespace engine {

// The global seeded generator (xorshift128 with its own distribution code, so
// a seed gives the same numbers on every platform). Thread safe.
class Random {
public:
    static void InitState(int32_t seed);
    // Uniform in [min, max); max <= min gives min.
    static int32_t Range(int32_t min, int32_t max);
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    static float value();
    static uint32_t NextUInt();
};

}  // namespace engine
