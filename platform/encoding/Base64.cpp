/*
 * Converts between bytes and Base64 text with OpenSSL's block functions, one slice at a time
 * through a stack buffer. Encode can append its slices directly because only the last may need
 * padding. Decode first checks the whole text against the strict form, and only then decodes it
 * and trims the padding bytes.
 */
#include "platform/encoding/Base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace platform {

namespace {

// EVP_*Block take int lengths; work in slices well inside that range.
constexpr std::size_t kEncodeSlice = 3u * 4096u;
// A multiple of 4, as the encode slice is of 3, so no group is split between slices.
constexpr std::size_t kDecodeSlice = 4u * 4096u;

// Gives 0 to 63, or -1 for anything else. '=' counts as -1 too, which is how Decode refuses
// padding in the middle.
int Sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string Base64::Encode(ByteView data)
{
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    // The extra byte holds the terminating NUL that EVP_EncodeBlock writes.
    unsigned char buffer[kEncodeSlice / 3 * 4 + 1];
    for (std::size_t pos = 0; pos < data.size(); pos += kEncodeSlice) {
        const std::size_t n = std::min(kEncodeSlice, data.size() - pos);
        const int written = EVP_EncodeBlock(buffer, data.data() + pos, static_cast<int>(n));
        out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(written));
    }
    return out;
}

std::optional<Bytes> Base64::Decode(std::string_view text)
{
    // With the empty text also handled next, at least four characters remain, so the look at the
    // second-last one below stays in range.
    if (text.size() % 4 != 0)
        return std::nullopt;
    if (text.empty())
        return Bytes{};

    // EVP_DecodeBlock skips blanks and is loose about padding, so check the
    // whole text here first.
    std::size_t padding = 0;
    if (text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t dataChars = text.size() - padding;
    for (std::size_t i = 0; i < dataChars; ++i)
        if (Sextet(text[i]) < 0)
            return std::nullopt;
    if (padding > 0) {
        // "QQ==" passes: Q is 16, whose low four bits are zero. "QR==" is refused, as R is 17 and
        // would decode to the same byte.
        const int last = Sextet(text[dataChars - 1]);
        const int unusedMask = padding == 2 ? 0x0F : 0x03;
        if ((last & unusedMask) != 0)
            return std::nullopt;
    }

    Bytes out;
    out.reserve(text.size() / 4 * 3);
    unsigned char buffer[kDecodeSlice / 4 * 3];
    for (std::size_t pos = 0; pos < text.size(); pos += kDecodeSlice) {
        const std::size_t n = std::min(kDecodeSlice, text.size() - pos);
        const int written =
            EVP_DecodeBlock(buffer, reinterpret_cast<const unsigned char*>(text.data() + pos), static_cast<int>(n));
        if (written < 0)
            return std::nullopt;
        out.insert(out.end(), buffer, buffer + written);
    }
    // EVP_DecodeBlock writes the padded positions as zero bytes.
    out.resize(out.size() - padding);
    return out;
}

} // namespace platform
