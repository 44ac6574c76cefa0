#pragma once

#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace VLGameplay {

// How two texts are compared. The culture forms compare like their ordinal
// twins (the game's texts here are keys and colour codes); the IgnoreCase
// forms fold ASCII letters.
enum class StringComparison {
    CurrentCulture,
    CurrentCultureIgnoreCase,
    InvariantCulture,
    InvariantCultureIgnoreCase,
    Ordinal,
    OrdinalIgnoreCase,
};

class StringExt {
public:
    StringExt() = delete;

    // "#RRGGBB" (opaque) or "#RRGGBBAA"; any other text is opaque white, and a
    // pair that is not hexadecimal logs an error and gives white too.
    static engine::Color ColorFromHtml(std::string_view text);
    // s without one leading (trailing) occurrence of trim, when it has one.
    static std::string TrimStart(std::string_view s, std::string_view trim,
                                 StringComparison comparison = StringComparison::Ordinal);
    static std::string TrimEnd(std::string_view s, std::string_view trim,
                               StringComparison comparison = StringComparison::Ordinal);
    // Whether a and b are equal under the comparison.
    static bool Equals(std::string_view a, std::string_view b, StringComparison comparison);
};

}  // namespace VLGameplay
