#pragma once

#include <string>
#include <string_view>

namespace platform {

// Percent-encoding of the bytes of a text: ASCII letters and digits and the
// characters in `keep` stay, a space becomes "+" when `spaceAsPlus` is set,
// every other byte "%XX" (upper-case hex).
std::string PercentEscape(std::string_view text, std::string_view keep, bool spaceAsPlus);

// Form-URL escaping as in application/x-www-form-urlencoded: ASCII letters,
// digits and "*-._" stay, a space becomes "+", every other byte "%XX".
std::string FormUrlEscape(std::string_view text);

}  // namespace platform
