#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The data-sheet file format: Base64 of a little-endian int32 holding the
// UTF-8 byte count of the JSON text, followed by a gzip stream of that text.
class TextCompression {
public:
    // Sheets are small tables; a prefix above this is a broken or hostile file.
    static constexpr std::size_t kMaxTextBytes = 16u * 1024u * 1024u;

    TextCompression() = delete;

    // The file text for a JSON text; empty only when compression itself failed.
    static std::string CompressString(std::string_view text);
    // The JSON text of a file text (white space in it is skipped); invalid UTF-8 becomes U+FFFD. None, with the
    // reason in `failure`, when the text is not Base64, the prefix is negative or
    // above kMaxTextBytes, the gzip stream is broken, or it holds more bytes than
    // the prefix says. A stream that holds fewer gives what it holds.
    static std::optional<std::string> DecompressString(std::string_view compressedText,
                                                       std::string* failure = nullptr);
};
