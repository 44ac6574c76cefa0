#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ZUDiru::Utils {

// Text <-> Base64 of a gzip member of its UTF-8 bytes.
class Compression {
public:
    // Empty only if compression itself failed (out of memory); a real
    // result is never empty.
    static std::string CompressStringGZip(std::string_view text);

    // nullopt when the text is not Base64 of a gzip member. A byte-order mark
    // selects the encoding (UTF-8, UTF-16 or UTF-32, each converted to UTF-8);
    // without one the bytes are UTF-8. Invalid sequences become U+FFFD.
    static std::optional<std::string> DecompressStringGZip(std::string_view text);
};

} // namespace ZUDiru::Utils
