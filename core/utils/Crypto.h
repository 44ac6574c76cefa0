#pragma once

#include <string>
#include <string_view>

namespace ZUDiru::Utils {

class Crypto {
public:
    // Base64 of HMAC-SHA256 keyed with the key's UTF-8 bytes over the data's.
    static std::string GetHMAC(std::string_view key, std::string_view data);
};

} // namespace ZUDiru::Utils
