#include "engine/math/Color.h"

#include <cstdio>
#include <ostream>

namespace engine {

std::string ToString(Color c) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return buffer;
}

std::ostream& operator<<(std::ostream& os, Color c) { return os << ToString(c); }

}  // namespace engine
