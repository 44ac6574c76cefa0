/*
 * Converts between JSON text and the printable form stored in data-sheet files. Compressing runs
 * gzip, then the length prefix, then Base64; decompressing undoes these in reverse and checks each
 * stage before the next one relies on it. The two functions must agree on the prefix's width and
 * byte order.
 */
#include "settings/datasheets/TextCompression.h"

#include <cstdint>

#include "core/json/Utf8.h"
#include "platform/encoding/Base64.h"
#include "platform/encoding/Gzip.h"

namespace {

// Callers may pass null when they do not want the reason.
void Fail(std::string* failure, const std::string& reason) {
    if (failure) *failure = reason;
}

// Hosts and editors add line breaks; Base64 itself never holds white space.
std::string WithoutWhiteSpace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out.push_back(c);
    return out;
}

}  // namespace

std::string TextCompression::CompressString(std::string_view text) {
    std::optional<platform::Bytes> gz = platform::Gzip::Compress(text);
    if (!gz) return {};
    const auto count = static_cast<uint32_t>(static_cast<int32_t>(text.size()));
    platform::Bytes raw;
    raw.reserve(4 + gz->size());
    // Lowest byte first, whatever the machine's own byte order: a text of 300 bytes (0x12C) gives
    // 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) raw.push_back(static_cast<uint8_t>((count >> shift) & 0xFFu));
    raw.insert(raw.end(), gz->begin(), gz->end());
    return platform::Base64::Encode(raw);
}

std::optional<std::string> TextCompression::DecompressString(std::string_view compressedText, std::string* failure) {
    std::optional<platform::Bytes> raw = platform::Base64::Decode(WithoutWhiteSpace(compressedText));
    if (!raw) {
        Fail(failure, "the sheet is not Base64");
        return std::nullopt;
    }
    // Must come before the prefix is read: the four indexed reads and the size minus 4 below need
    // at least four bytes.
    if (raw->size() < 4) {
        Fail(failure, "the sheet has no length prefix");
        return std::nullopt;
    }
    const uint32_t bits = static_cast<uint32_t>((*raw)[0]) | (static_cast<uint32_t>((*raw)[1]) << 8) |
                          (static_cast<uint32_t>((*raw)[2]) << 16) | (static_cast<uint32_t>((*raw)[3]) << 24);
    // Read as signed, so the bytes FF FF FF FF become -1 and are refused below.
    const int32_t length = static_cast<int32_t>(bits);
    if (length < 0 || static_cast<size_t>(length) > kMaxTextBytes) {
        Fail(failure, "the sheet's length prefix " + std::to_string(length) + " is out of range");
        return std::nullopt;
    }
    // The cap is the prefix itself, so a lying prefix cannot make us inflate more.
    std::optional<platform::Bytes> bytes =
        platform::Gzip::Decompress(platform::ByteView(raw->data() + 4, raw->size() - 4), static_cast<size_t>(length));
    if (!bytes) {
        Fail(failure, "the sheet's gzip stream is broken or longer than its length prefix");
        return std::nullopt;
    }
    // The length is not compared with the prefix here, so a shorter stream passes.
    return ZUDiru::Utils::Utf8::Sanitize(platform::ToString(*bytes));
}
