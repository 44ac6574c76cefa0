#include "core/utils/Encryption.h"

#include "core/debug/Debugger.h"
#include "platform/encoding/Hash.h"

namespace ZUDiru::Utils {

std::string Encryption::CalculateMD5Hash(std::string_view text)
{
    // The UTF-8 bytes as they are: folding non-ASCII characters to '?' first
    // would give every same-length non-ASCII text the same hash.
    const platform::Bytes digest = platform::Hash::Md5(text);
    if (digest.empty()) {
        Debugging::Debugger::Error("CalculateMD5Hash: MD5 is not available");
        return {};
    }
    return platform::Hash::ToHex(digest, true);
}

} // namespace ZUDiru::Utils
