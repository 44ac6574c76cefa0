#pragma once

#include "platform/encoding/Bytes.h"

#include <cstddef>
#include <optional>

namespace platform {

// gzip (RFC 1952) through zlib.
class Gzip {
public:
    // Output cap for Decompress: a small hostile input can inflate to
    // gigabytes, and nothing we store comes close to this.
    static constexpr std::size_t kDefaultMaxOutput = 64u * 1024u * 1024u;

    // One gzip member. nullopt only when zlib itself fails (out of memory).
    static std::optional<Bytes> Compress(ByteView data);
    static std::optional<Bytes> Compress(std::string_view data) { return Compress(AsBytes(data)); }

    // Accepts one member or several concatenated ones (as gunzip does).
    // nullopt for anything else: empty, truncated, bad CRC/length, trailing
    // bytes that are not a member, or output above maxOutput.
    static std::optional<Bytes> Decompress(ByteView data, std::size_t maxOutput = kDefaultMaxOutput);
    static std::optional<Bytes> Decompress(std::string_view data, std::size_t maxOutput = kDefaultMaxOutput)
    {
        return Decompress(AsBytes(data), maxOutput);
    }
};

} // namespace platform
