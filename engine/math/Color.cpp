/*
 * Converts float colours to 8-bit channels and to text with three decimals.
 */
#include "engine/math/Color.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace engine {

namespace {
uint8_t Channel(float v) {
    if (!(v > 0.0f)) return 0;  // NaN too
    if (v >= 1.0f) return 255;
    // The checks above keep the product within a byte; 0.5 gives 127.5, which rounds to the even
    // 128.
    return static_cast<uint8_t>(std::nearbyint(v * 255.0f));
}
}  // namespace

Color32 Color32::FromColor(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

std::string ToString(Color c) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return buffer;
}

std::ostream& operator<<(std::ostream& os, Color c) { return os << ToString(c); }

}  // namespace engine
