/*
 * Computes digests, an HMAC and random bytes through OpenSSL, and formats bytes as hex. The digest
 * functions share Digest, and each OpenSSL failure is logged with the text from OpenSslError and
 * answered with an empty result. Callers must check for that before using the bytes.
 */
#include "platform/encoding/Hash.h"

#include "platform/system/PlatformLog.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>

namespace platform {

namespace {

// Reads the oldest error in this thread's queue, then empties the queue so that a later failure
// does not report a stale one.
std::string OpenSslError()
{
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof(text));
    ERR_clear_error();
    return text;
}

Bytes Digest(ByteView data, const EVP_MD* md, const char* name)
{
    // Sized for the largest digest, then cut to the real length: 16 bytes for MD5, 32 for SHA-256.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (md == nullptr || EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr) != 1) {
        PlatformLog::Error(std::string(name) + " digest failed: " + OpenSslError());
        return {};
    }
    out.resize(length);
    return out;
}

} // namespace

Bytes Hash::Md5(ByteView data)
{
    return Digest(data, EVP_md5(), "MD5");
}

Bytes Hash::Sha256(ByteView data)
{
    return Digest(data, EVP_sha256(), "SHA-256");
}

Bytes Hash::HmacSha256(ByteView key, ByteView data)
{
    // OpenSSL wants a real pointer even for an empty key.
    static const unsigned char kNoKey = 0;
    const void* keyData = key.empty() ? static_cast<const void*>(&kNoKey) : key.data();
    const unsigned char* input = data.empty() ? &kNoKey : data.data();

    Bytes out(EVP_MAX_MD_SIZE);
    std::size_t length = 0;
    if (EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, keyData, key.size(), input, data.size(), out.data(),
                  out.size(), &length) == nullptr) {
        PlatformLog::Error("HMAC-SHA256 failed: " + OpenSslError());
        return {};
    }
    out.resize(length);
    return out;
}

// Writes the high half of each byte first, so 0x3A becomes "3a".
std::string Hash::ToHex(ByteView bytes, bool upperCase)
{
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0F]);
    }
    return out;
}

Bytes RandomBytes(std::size_t count)
{
    Bytes out(count);
    std::size_t filled = 0;
    while (filled < count) {
        // RAND_bytes takes an int count, so larger requests are filled in several rounds.
        const int n = static_cast<int>(std::min<std::size_t>(count - filled, INT_MAX));
        if (RAND_bytes(out.data() + filled, n) != 1) {
            PlatformLog::Error("RAND_bytes failed: " + OpenSslError());
            // Bytes already filled are thrown away, so a caller never gets a partly random buffer.
            // A count of 0 also gives an empty result, but without an error.
            return {};
        }
        filled += static_cast<std::size_t>(n);
    }
    return out;
}

} // namespace platform
