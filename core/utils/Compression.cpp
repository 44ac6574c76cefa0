/*
 * Turns text into Base64 of its gzip form and back. Packing runs compression and then encoding;
 * unpacking reverses the two and passes the plain bytes to DecodeText, which picks a decoder by
 * the leading byte-order mark. Whatever the source encoding, the decoders produce UTF-8, putting a
 * replacement character where the input is invalid.
 */
#include "core/utils/Compression.h"

#include "core/json/Utf8.h"

#include "platform/encoding/Base64.h"
#include "platform/encoding/Gzip.h"

#include <cstdint>

namespace ZUDiru::Utils {

namespace {

using platform::Bytes;
using platform::ByteView;

using Utf8::kReplacement;

void AppendUtf8(std::string& out, char32_t cp) { Utf8::Append(out, cp); }

std::string FromUtf8(ByteView in) { return Utf8::Sanitize(std::string_view(reinterpret_cast<const char*>(in.data()), in.size())); }

std::string FromUtf16(ByteView in, bool bigEndian)
{
    std::string out;
    out.reserve(in.size());
    const auto unit = [&](std::size_t at) -> char16_t {
        // The bytes widen to int before the shift, so the high byte keeps its bits.
        return bigEndian ? static_cast<char16_t>(in[at] << 8 | in[at + 1])
                         : static_cast<char16_t>(in[at + 1] << 8 | in[at]);
    };
    std::size_t i = 0;
    for (; i + 1 < in.size(); i += 2) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < in.size()) {
            const char16_t next = unit(i + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                // Each half of a surrogate pair carries ten bits: D83D DE00 gives 0x10000 + 0xF400
                // + 0x200 = 0x1F600.
                AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (next - 0xDC00));
                // Skips the low half; the loop's own step skips the high one.
                i += 2;
                continue;
            }
        }
        // A high surrogate without its partner uses up one unit only, so the unit after it is
        // still decoded in its own right.
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
    }
    if (i < in.size())
        AppendUtf8(out, kReplacement); // odd trailing byte
    return out;
}

std::string FromUtf32(ByteView in, bool bigEndian)
{
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    for (; i + 3 < in.size(); i += 4) {
        const char32_t cp = bigEndian
                                ? char32_t(in[i]) << 24 | char32_t(in[i + 1]) << 16 | char32_t(in[i + 2]) << 8 | in[i + 3]
                                : char32_t(in[i + 3]) << 24 | char32_t(in[i + 2]) << 16 | char32_t(in[i + 1]) << 8 | in[i];
        // Surrogate values and anything above 0x10FFFF are not characters, so they must not reach
        // the UTF-8 encoder.
        const bool valid = cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        AppendUtf8(out, valid ? cp : kReplacement);
    }
    // One to three leftover bytes become a single replacement character.
    if (i < in.size())
        AppendUtf8(out, kReplacement);
    return out;
}

bool StartsWith(ByteView in, std::initializer_list<std::uint8_t> prefix)
{
    if (in.size() < prefix.size())
        return false;
    std::size_t i = 0;
    for (std::uint8_t b : prefix)
        if (in[i++] != b)
            return false;
    return true;
}

// The mark is cut off before decoding, so it never shows up in the result.
std::string DecodeText(ByteView in)
{
    // UTF-32 LE first: its mark begins with the UTF-16 LE one.
    if (StartsWith(in, {0xFF, 0xFE, 0x00, 0x00}))
        return FromUtf32(in.subspan(4), false);
    if (StartsWith(in, {0x00, 0x00, 0xFE, 0xFF}))
        return FromUtf32(in.subspan(4), true);
    if (StartsWith(in, {0xEF, 0xBB, 0xBF}))
        return FromUtf8(in.subspan(3));
    if (StartsWith(in, {0xFF, 0xFE}))
        return FromUtf16(in.subspan(2), false);
    if (StartsWith(in, {0xFE, 0xFF}))
        return FromUtf16(in.subspan(2), true);
    return FromUtf8(in);
}

} // namespace

std::string Compression::CompressStringGZip(std::string_view text)
{
    const std::optional<Bytes> packed = platform::Gzip::Compress(text);
    if (!packed)
        return {};
    return platform::Base64::Encode(*packed);
}

// Only the Base64 and gzip stages can give nullopt. Once the bytes are unpacked, bad text is
// repaired, not rejected.
std::optional<std::string> Compression::DecompressStringGZip(std::string_view text)
{
    const std::optional<Bytes> packed = platform::Base64::Decode(text);
    if (!packed)
        return std::nullopt;
    const std::optional<Bytes> plain = platform::Gzip::Decompress(*packed);
    if (!plain)
        return std::nullopt;
    return DecodeText(*plain);
}

} // namespace ZUDiru::Utils
