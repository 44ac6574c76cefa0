#pragma once

#include <string>
#include <string_view>

namespace ZUDiru::Utils {

class Encryption {
public:
    // MD5 of the text's UTF-8 bytes as 32 upper-case hex digits.
    static std::string CalculateMD5Hash(std::string_view text);
};

} // namespace ZUDiru::Utils
