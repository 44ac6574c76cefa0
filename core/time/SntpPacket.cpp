/*
 * Builds a 48-byte SNTP request and turns a server's reply into milliseconds since 1970. A 64-bit
 * number goes into the request's transmit field; DecodeReply looks for it in the reply's originate
 * field, checks the header and then converts the server's own transmit time. Multi-byte fields are
 * big-endian, and nothing here keeps state between calls.
 */
#include "core/time/SntpPacket.h"

namespace ZUDiru::Utils {

namespace {

constexpr size_t kOriginateOffset = 24;
constexpr size_t kTransmitOffset = 40;
constexpr int64_t kEraSeconds = int64_t{1} << 32;
// The fraction's divisor is 2^32 - 1, so an all-ones fraction is one full second.
constexpr uint64_t kFractionDivisor = 4294967295ULL;

uint32_t ReadU32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint64_t ReadU64(const uint8_t* p) { return (uint64_t{ReadU32(p)} << 32) | ReadU32(p + 4); }

void WriteU64(uint8_t* p, uint64_t value) {
    for (int i = 7; i >= 0; --i) {
        p[i] = static_cast<uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

}  // namespace

SntpPacket::Bytes SntpPacket::BuildRequest(uint64_t transmit) {
    Bytes request{};
    request[0] = kClientHeader;
    WriteU64(request.data() + kTransmitOffset, transmit);
    return request;
}

SntpPacket::Status SntpPacket::DecodeReply(const uint8_t* data, size_t size, uint64_t requestTransmit,
                                           int64_t& epochMilliseconds) {
    // The size is checked first, so nothing is read past a short datagram. The output is written
    // only on Ok.
    if (data == nullptr || size < kSize) return Status::TooShort;
    // A first byte of 0x24 gives leap 0 and mode 4 and passes; 0xE4 gives leap 3 and is refused.
    // The version bits in between are not looked at.
    const uint8_t leap = static_cast<uint8_t>(data[0] >> 6);
    const uint8_t mode = static_cast<uint8_t>(data[0] & 0x07);
    const uint8_t stratum = data[1];
    if (mode != 4 && mode != 5) return Status::WrongMode;
    if (stratum == 0 || stratum > 15) return Status::BadStratum;
    if (leap == 3) return Status::Unsynchronised;
    const uint64_t transmit = ReadU64(data + kTransmitOffset);
    if (transmit == 0) return Status::ZeroTransmit;
    if (ReadU64(data + kOriginateOffset) != requestTransmit) return Status::WrongOriginate;
    epochMilliseconds = ToEpochMilliseconds(static_cast<uint32_t>(transmit >> 32),
                                            static_cast<uint32_t>(transmit & 0xFFFFFFFFu));
    return Status::Ok;
}

int64_t SntpPacket::ToEpochMilliseconds(uint32_t seconds, uint32_t fraction) {
    int64_t ntpSeconds = static_cast<int64_t>(seconds);
    // Seconds 2208988800 have the top bit set and give 1970 itself; seconds 0 are read as 2^32 and
    // give 2085978496 s after 1970.
    if ((seconds & 0x80000000u) == 0) ntpSeconds += kEraSeconds;
    const int64_t fractionMs = static_cast<int64_t>((uint64_t{fraction} * 1000ULL) / kFractionDivisor);
    return (ntpSeconds - kNtpToUnixSeconds) * 1000 + fractionMs;
}

uint64_t SntpPacket::FromEpochMilliseconds(int64_t epochMilliseconds) {
    int64_t ms = epochMilliseconds;
    int64_t seconds = ms / 1000;
    int64_t rest = ms % 1000;
    // Division truncates towards zero, so -1 ms arrives as 0 s and -1 ms; this makes it -1 s and
    // 999 ms, since the fraction cannot be negative.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    // Era wrap: the 32-bit field keeps the low bits of the seconds since 1900.
    const uint64_t ntpSeconds = static_cast<uint64_t>(seconds + kNtpToUnixSeconds) & 0xFFFFFFFFULL;
    // 500 ms becomes 0x80000000, half of 2^32.
    const uint64_t fraction = (static_cast<uint64_t>(rest) << 32) / 1000ULL;
    return (ntpSeconds << 32) | (fraction & 0xFFFFFFFFULL);
}

std::string_view SntpPacket::StatusText(Status status) {
    switch (status) {
        case Status::Ok: return "ok";
        case Status::TooShort: return "too short";
        case Status::WrongMode: return "not a server reply";
        case Status::Unsynchronised: return "server clock not synchronised";
        case Status::BadStratum: return "bad stratum";
        case Status::ZeroTransmit: return "no transmit time";
        case Status::WrongOriginate: return "does not answer our request";
    }
    return "unknown";
}

}  // namespace ZUDiru::Utils
