/*
 * Parses hexadecimal colour codes, and compares and trims strings. ColorFromHtml answers white for
 * text it cannot parse, but logs an error only when the text has the right length and '#' yet
 * holds a bad digit. Both trim functions decide through Equals, so they share its case rules.
 */
#include "core/extensions/StringExt.h"

#include <optional>

#include "core/json/Utf8.h"
#include "engine/runtime/Log.h"

namespace VLGameplay {

namespace {

// Lengths of the colour text are counted in UTF-16 code units, as the codes
// were written for.
size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    // Next moves pos forward, so the loop has no step of its own. A code point from 0x10000 up
    // takes a surrogate pair, hence two units.
    for (size_t pos = 0; pos < text.size();) units += ZUDiru::Utils::Utf8::Next(text, pos) >= 0x10000 ? 2 : 1;
    return units;
}

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<int> HexPair(std::string_view text, size_t at) {
    if (at + 1 >= text.size()) return std::nullopt;
    std::optional<int> high = HexDigit(text[at]);
    std::optional<int> low = HexDigit(text[at + 1]);
    if (!high || !low) return std::nullopt;
    return *high * 16 + *low;
}

bool IgnoresCase(StringComparison comparison) {
    return comparison == StringComparison::CurrentCultureIgnoreCase ||
           comparison == StringComparison::InvariantCultureIgnoreCase ||
           comparison == StringComparison::OrdinalIgnoreCase;
}

// Folds ASCII letters only; accented letters that differ in case stay different under every
// comparison.
char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

engine::Color StringExt::ColorFromHtml(std::string_view text) {
    std::string code(text);
    // A code without alpha becomes opaque: "#FF8000" turns into "#FF8000FF". An eight-unit text
    // such as "#FF8000F" grows to ten units and is answered with white by the next check.
    if (Utf16Length(code) <= 8) code += "FF";
    if (code.empty() || code[0] != '#' || Utf16Length(code) != 9) return engine::Color::white();
    int channels[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        // A non-ASCII character makes the byte length differ from 9, and no
        // pair holding it is hexadecimal.
        std::optional<int> value = code.size() == 9 ? HexPair(code, 1 + 2 * i) : std::nullopt;
        if (!value) {
            engine::Log::Error("ColorFromHtml: '" + code + "' is not a hexadecimal colour");
            return engine::Color::white();
        }
        channels[i] = *value;
    }
    return {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
}

bool StringExt::Equals(std::string_view a, std::string_view b, StringComparison comparison) {
    if (a.size() != b.size()) return false;
    // Culture and ordinal comparisons are treated alike; only the ignore-case part of the choice
    // matters.
    if (!IgnoresCase(comparison)) return a == b;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

std::string StringExt::TrimStart(std::string_view s, std::string_view trim, StringComparison comparison) {
    // Removes one occurrence at most: trimming "a" from "aab" gives "ab".
    if (trim.size() <= s.size() && Equals(s.substr(0, trim.size()), trim, comparison))
        return std::string(s.substr(trim.size()));
    return std::string(s);
}

std::string StringExt::TrimEnd(std::string_view s, std::string_view trim, StringComparison comparison) {
    // The size test must come first, because the unsigned subtraction would wrap around when trim
    // is longer than s.
    if (trim.size() <= s.size() && Equals(s.substr(s.size() - trim.size()), trim, comparison))
        return std::string(s.substr(0, s.size() - trim.size()));
    return std::string(s);
}

}  // namespace VLGameplay
