#pragma once

#include "platform/encoding/Bytes.h"

#include <optional>
#include <string>

namespace platform {

// Base64, standard alphabet (RFC 4648 section 4), '=' padding, no line breaks.
class Base64 {
public:
    static std::string Encode(ByteView data);
    static std::string Encode(std::string_view data) { return Encode(AsBytes(data)); }

    // Strict: only the canonical form Encode produces is accepted. nullopt
    // for a length that is not a multiple of 4 (missing padding included),
    // whitespace or any character outside the alphabet, '=' anywhere but the
    // last one or two places, and non-zero bits under the padding.
    // The empty text decodes to no bytes.
    static std::optional<Bytes> Decode(std::string_view text);
};

} // namespace platform
