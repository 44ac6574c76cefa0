#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ZUDiru::Utils::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

void Append(std::string& out, char32_t codePoint);

// Decodes the code point at pos and advances past it. A malformed sequence
// gives U+FFFD and skips its longest valid-looking prefix (at least a byte),
// so each broken sequence is replaced once.
char32_t Next(std::string_view text, size_t& pos);

// Valid UTF-8 copied as is; each maximal invalid subpart becomes U+FFFD.
std::string Sanitize(std::string_view text);
// True when Sanitize would give the text back unchanged.
bool IsValid(std::string_view text);

}  // namespace ZUDiru::Utils::Utf8
