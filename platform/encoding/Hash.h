#pragma once

#include "platform/encoding/Bytes.h"

#include <string>

namespace platform {

// Digests through OpenSSL. Each answers the raw digest bytes, or no bytes
// (after a PlatformLog error) if OpenSSL cannot provide the algorithm.
class Hash {
public:
    static Bytes Md5(ByteView data);
    static Bytes Md5(std::string_view data) { return Md5(AsBytes(data)); }

    static Bytes Sha256(ByteView data);
    static Bytes Sha256(std::string_view data) { return Sha256(AsBytes(data)); }

    static Bytes HmacSha256(ByteView key, ByteView data);
    static Bytes HmacSha256(std::string_view key, std::string_view data)
    {
        return HmacSha256(AsBytes(key), AsBytes(data));
    }

    static std::string ToHex(ByteView bytes, bool upperCase = false);
};

// Cryptographically strong random bytes (RAND_bytes). No bytes, after a
// PlatformLog error, if the generator fails: never a weaker substitute.
Bytes RandomBytes(std::size_t count);

} // namespace platform
