#pragma once

#include <string>
#include <string_view>

namespace platform {

// Form-URL escaping as in application/x-www-form-urlencoded: ASCII letters,
// digits and "*-._" stay, a space becomes "+", every other byte "%XX"
// (upper-case hex).
std::string FormUrlEscape(std::string_view text);

}  // namespace platform
