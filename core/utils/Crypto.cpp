/*
 * Signs data with a key and encodes the result; an empty MAC counts as failure, is logged and
 * comes back as an empty string.
 */
#include "core/utils/Crypto.h"

#include "core/debug/Debugger.h"
#include "platform/encoding/Base64.h"
#include "platform/encoding/Hash.h"

namespace ZUDiru::Utils {

std::string Crypto::GetHMAC(std::string_view key, std::string_view data)
{
    const platform::Bytes mac = platform::Hash::HmacSha256(key, data);
    if (mac.empty()) {
        Debugging::Debugger::Error("GetHMAC: HMAC-SHA256 is not available");
        return {};
    }
    return platform::Base64::Encode(mac);
}

} // namespace ZUDiru::Utils
