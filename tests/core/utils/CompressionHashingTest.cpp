/*
 * Exercises text compression, MD5 hashing and keyed hashing, mostly against fixed expected values.
 * Compression goes from text to gzip to Base64 and back; the decoder must also cope with byte
 * order marks, broken UTF-8 and damaged input. Packed supplies hand-made payloads for those
 * decoder tests, while the round-trip tests use the class's own compressor. The hash tests compare
 * with known digests, so they would notice a change of encoding, letter case or argument order.
 */
#include "core/utils/Compression.h"
#include "core/utils/Crypto.h"
#include "core/utils/Encryption.h"
#include "platform/encoding/Base64.h"
#include "platform/encoding/Gzip.h"
#include "platform/encoding/Hash.h"

#include <gtest/gtest.h>

using ZUDiru::Utils::Compression;
using ZUDiru::Utils::Crypto;
using ZUDiru::Utils::Encryption;

namespace {

// Base64 of a gzip member holding exactly these bytes.
std::string Packed(std::string_view bytes)
{
    // Bypasses CompressStringGZip, so a test picks the exact bytes the decoder sees, valid UTF-8
    // or not.
    return platform::Base64::Encode(*platform::Gzip::Compress(bytes));
}

} // namespace

TEST(CompressionTest, EmptyTextGivesShortNonEmptyResultThatRoundTrips)
{
    const std::string packed = Compression::CompressStringGZip("");
    EXPECT_FALSE(packed.empty());
    // An empty gzip member is about 20 bytes, or 28 Base64 characters, so 40 leaves a little room
    // for a different header or block.
    EXPECT_LE(packed.size(), 40u);
    EXPECT_EQ(packed.find('\n'), std::string::npos);
    EXPECT_EQ(Compression::DecompressStringGZip(packed), "");
}

TEST(CompressionTest, TextsRoundTripUnchanged)
{
    // The literal is split before "e" because a hex escape would otherwise swallow that letter as
    // another digit. The long run of 'w' expands far beyond its packed size, and "tail" shows that
    // the end is not lost.
    const std::string texts[] = {
        "abc",
        "Gr\xC3\xBC\xC3\x9F" "e, \xE6\x97\xA5\xE6\x9C\xAC, \xF0\x9F\x8C\xB2",  // Grüße, 日本, 🌲
        "{\"key\": [1, 2, 3], \"value\": \"x\"}",
        std::string(100000, 'w') + "tail",
    };
    for (const std::string& text : texts) {
        const std::string packed = Compression::CompressStringGZip(text);
        EXPECT_EQ(Compression::DecompressStringGZip(packed), text);
    }
}

TEST(CompressionTest, ReadsGzipFromOtherWriters)
{
    // Python: base64(gzip.compress(b"hello", mtime=0))
    EXPECT_EQ(Compression::DecompressStringGZip("H4sIAAAAAAACA8tIzcnJBwCGphA2BQAAAA=="), "hello");
}

TEST(CompressionTest, ByteOrderMarkSelectsTheEncoding)
{
    const std::string expected = "h\xC3\xA9\xF0\x9F\x8C\xB2"; // hé🌲
    // Explicit lengths keep the embedded zero bytes, which would otherwise end the string early.
    // The UTF-32 LE mark starts with the same FF FE as the UTF-16 LE mark, so a decoder has to
    // test the longer one first. The tree U+1F332 needs the surrogate pair D83C DF32 in UTF-16.
    const std::pair<const char*, std::string> cases[] = {
        {"UTF-8 BOM", std::string("\xEF\xBB\xBF") + expected},
        {"UTF-16 LE", std::string("\xFF\xFE" "h\0\xE9\0\x3C\xD8\x32\xDF", 10)},
        {"UTF-16 BE", std::string("\xFE\xFF\0h\0\xE9\xD8\x3C\xDF\x32", 10)},
        {"UTF-32 LE", std::string("\xFF\xFE\0\0h\0\0\0\xE9\0\0\0\x32\xF3\x01\0", 16)},
        {"UTF-32 BE", std::string("\0\0\xFE\xFF\0\0\0h\0\0\0\xE9\0\x01\xF3\x32", 16)},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_EQ(Compression::DecompressStringGZip(Packed(bytes)), expected) << name;
}

TEST(CompressionTest, InvalidUtf8BecomesReplacementCharacters)
{
    const std::string replacement = "\xEF\xBF\xBD";
    // The number of replacements matters: C0 and AF can't form a character and count separately,
    // as do the three surrogate bytes, but E2 82 is a proper start of a character and collapses
    // into one.
    const std::pair<std::string, std::string> cases[] = {
        {"a\xFF" "b", "a" + replacement + "b"},
        {"\xC0\xAF", replacement + replacement},        // overlong '/'
        {"\xED\xA0\x80", replacement + replacement + replacement}, // encoded surrogate
        {"\xE2\x82", replacement},                       // cut short
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},                // valid euro sign
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(Compression::DecompressStringGZip(Packed(bytes)), text);
}

TEST(CompressionTest, UnreadableInputAnswersNothing)
{
    // Dropping four characters leaves whole Base64 groups, so the text still decodes and the
    // damage shows up in the gzip trailer instead. The added line break checks that stray
    // whitespace is refused.
    const std::string good = Compression::CompressStringGZip("some saved table");
    const std::string cases[] = {
        "",
        "not base64!",
        "aGVsbG8=",                                 // Base64, but not gzip
        good.substr(0, good.size() - 4),            // truncated
        good + "\n",
    };
    // has_value separates failure from a valid empty text, which decodes to "" and not to nothing.
    for (const std::string& text : cases)
        EXPECT_FALSE(Compression::DecompressStringGZip(text).has_value()) << text;
}

TEST(EncryptionTest, Md5OfUtf8BytesInUpperCaseHex)
{
    EXPECT_EQ(Encryption::CalculateMD5Hash("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Encryption::CalculateMD5Hash(""), "D41D8CD98F00B204E9800998ECF8427E");

    // Non-ASCII text hashes its UTF-8 bytes, not a '?'-folded copy.
    const std::string text = "Gr\xC3\xBC\xC3\x9F" "e";
    EXPECT_EQ(Encryption::CalculateMD5Hash(text), "49C5F675B49037B6044B803AC9D1A6D7");
    // The second argument of ToHex asks for upper case, matching the literals above.
    EXPECT_EQ(Encryption::CalculateMD5Hash(text), platform::Hash::ToHex(platform::Hash::Md5(text), true));
    EXPECT_NE(Encryption::CalculateMD5Hash(text), Encryption::CalculateMD5Hash("Gr??e"));
}

TEST(CryptoTest, HmacRfc4231VectorsAsBase64)
{
    // The key comes first and the message second; swapping them changes the digest. The result is
    // 32 bytes, hence 44 Base64 characters ending in one '='.
    EXPECT_EQ(Crypto::GetHMAC(std::string(20, '\x0b'), "Hi There"), "sDRMYdjbOFNcqK/OrwvxK4gdwgDJgz2nJuk3bC4yz/c=");
    EXPECT_EQ(Crypto::GetHMAC("Jefe", "what do ya want for nothing?"),
              "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM=");
    // ключ / данные as UTF-8 bytes
    EXPECT_EQ(Crypto::GetHMAC("\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87",
                              "\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5"),
              "c16X6gm8p3iBMRT/soPEERXUfav3DTHoV7KfCJzXo7I=");
}
