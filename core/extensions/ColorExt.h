#pragma once

#include <string>

#include "engine/math/Color.h"

namespace VLGameplay {

class ColorExt {
public:
    ColorExt() = delete;

    // "#RRGGBBAA" in upper-case hexadecimal: each channel clamped to [0, 1],
    // times 255, halves to the even neighbour.
    static std::string ToHtml(engine::Color colour);
};

}  // namespace VLGameplay
