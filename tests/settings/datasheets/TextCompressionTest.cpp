/*
 * Checks the text format of data-sheet files: Base64 around a four-byte little-endian length and a
 * gzip stream. One helper builds files with a freely chosen length and the other reads the length
 * back, so the reader can be tested with files the writer would not make.
 */
#include "settings/datasheets/TextCompression.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/encoding/Base64.h"
#include "platform/encoding/Gzip.h"

namespace {

// The file bytes for a given prefix and a gzip of `text`.
std::string FileWith(int32_t prefix, const std::string& text) {
    // Shifting the unsigned form is well defined for negative prefixes too: -1 gives FF FF FF FF,
    // and 1000 gives E8 03 00 00.
    const auto bits = static_cast<uint32_t>(prefix);
    platform::Bytes raw = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                           static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    platform::Bytes gz = platform::Gzip::Compress(text).value();
    raw.insert(raw.end(), gz.begin(), gz.end());
    return platform::Base64::Encode(raw);
}

int32_t PrefixOf(const std::string& file) {
    platform::Bytes raw = platform::Base64::Decode(file).value();
    // The top byte is widened to unsigned first; as a plain int, a value from 0x80 up would be
    // shifted into the sign bit.
    return static_cast<int32_t>(raw[0] | (raw[1] << 8) | (raw[2] << 16) | (static_cast<uint32_t>(raw[3]) << 24));
}

TEST(TextCompression, TextsComeBackAndThePrefixCountsUtf8Bytes) {
    // The third text tells bytes from characters: its three non-ASCII characters take 2, 3 and 4
    // bytes in UTF-8, so they add 9 to the prefix.
    const std::vector<std::string> texts = {
        "",
        "{\"Model\":[\"Pixel 7\",\"SM-G991B\"],\"Quality\":[\"2\",\"1\"]}",
        "{\"Model\":[\"Gal\xc3\xa1xy \xe2\x82\xac\xf0\x9f\x98\x80\"]}",
        std::string(200000, 'x'),
    };
    for (const std::string& text : texts) {
        const std::string file = TextCompression::CompressString(text);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(PrefixOf(file), static_cast<int32_t>(text.size()));
        EXPECT_EQ(TextCompression::DecompressString(file), text);
    }
    // Line breaks a host or an editor added are skipped.
    const std::string file = TextCompression::CompressString("{\"a\":[\"1\"]}");
    EXPECT_EQ(TextCompression::DecompressString(file.substr(0, 8) + "\r\n" + file.substr(8) + "\n"), "{\"a\":[\"1\"]}");
}

TEST(TextCompression, BrokenFilesAreRefusedWithAReason) {
    const std::string json = "{\"Model\":[\"A\"],\"Quality\":[\"1\"]}";
    const int32_t size = static_cast<int32_t>(json.size());
    struct Case {
        const char* what;
        std::string file;
        const char* reason;
    };
    // The cut at 24 characters is a multiple of four, so the Base64 stays valid. It leaves 18
    // bytes: the prefix and 14 bytes of gzip, too few for the whole stream. The strings with zero
    // bytes need their explicit length, or they would end at the first zero.
    const std::vector<Case> cases = {
        {"not Base64", "not base64!", "not Base64"},
        {"shorter than its prefix", platform::Base64::Encode(std::string("\x01\x00", 2)), "no length prefix"},
        {"negative prefix", FileWith(-1, json), "out of range"},
        {"prefix beyond the cap", FileWith(0x7FFFFFFF, json), "out of range"},
        {"prefix smaller than the text", FileWith(size - 1, json), "longer than its length prefix"},
        {"no gzip after the prefix", platform::Base64::Encode(std::string("\x05\x00\x00\x00hello", 9)), "broken"},
        {"gzip cut short", FileWith(size, json).substr(0, 24), "broken"},
    };
    for (const Case& c : cases) {
        std::string failure;
        EXPECT_EQ(TextCompression::DecompressString(c.file, &failure), std::nullopt) << c.what;
        EXPECT_NE(failure.find(c.reason), std::string::npos) << c.what << ": " << failure;
    }
}

TEST(TextCompression, APrefixAboveTheStreamGivesWhatTheStreamHolds) {
    // The prefix is an upper limit, not an exact size: 1000 is accepted for a text of 8 bytes.
    EXPECT_EQ(TextCompression::DecompressString(FileWith(1000, "{\"a\":[]}")), "{\"a\":[]}");
    // Invalid UTF-8 reads as U+FFFD.
    EXPECT_EQ(TextCompression::DecompressString(FileWith(3, "a\xff" "b")), "a\xef\xbf\xbd" "b");
}

}  // namespace
