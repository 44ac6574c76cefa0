#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ZUDiru::Utils {

// The client side of one SNTP exchange: building the request and checking and
// decoding the server's reply. No I/O here.
class SntpPacket {
public:
    static constexpr size_t kSize = 48;
    // Leap indicator 0, version 4, mode 3 (client).
    static constexpr uint8_t kClientHeader = 0x23;
    // Seconds from 1900-01-01 (NTP era 0) to 1970-01-01.
    static constexpr int64_t kNtpToUnixSeconds = 2208988800LL;

    using Bytes = std::array<uint8_t, kSize>;

    enum class Status : int32_t {
        Ok = 0,
        TooShort,        // fewer than 48 bytes
        WrongMode,       // not a server (4) or broadcast (5) reply
        Unsynchronised,  // leap indicator 3: the server's clock is not set
        BadStratum,      // 0 (kiss-o'-death) or above 15
        ZeroTransmit,    // no transmit time stamp
        WrongOriginate,  // not the answer to our request
    };

    SntpPacket() = delete;

    // The request: header byte, zeros, and `transmit` (a 64-bit NTP time stamp or a
    // random nonce) in the transmit field so the reply can be matched to it.
    static Bytes BuildRequest(uint64_t transmit);

    // Checks a received datagram against the request it answers. On Ok,
    // `epochMilliseconds` receives the server's transmit time.
    static Status DecodeReply(const uint8_t* data, size_t size, uint64_t requestTransmit,
                              int64_t& epochMilliseconds);

    // An NTP time stamp as milliseconds since 1970, truncated. A seconds value with its
    // top bit clear is taken as era 1 (2036-02-07 onwards), so the roll-over keeps working.
    static int64_t ToEpochMilliseconds(uint32_t seconds, uint32_t fraction);

    // Milliseconds since 1970 as an era-0/1 NTP time stamp (seconds << 32 | fraction).
    static uint64_t FromEpochMilliseconds(int64_t epochMilliseconds);

    static std::string_view StatusText(Status status);
};

}  // namespace ZUDiru::Utils
