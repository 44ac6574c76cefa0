/*
 * Formats a colour as hexadecimal text by way of its 8-bit channels.
 */
#include "core/extensions/ColorExt.h"

#include <cstdio>

namespace VLGameplay {

std::string ColorExt::ToHtml(engine::Color colour) {
    const engine::Color32 c = engine::Color32::FromColor(colour);
    // Nine characters plus the terminating zero.
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return text;
}

}  // namespace VLGameplay
