#include "platform/encoding/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// zlib counts in uInt; feed large buffers in slices of this size.
constexpr std::size_t kSlice = 1u << 30;

// windowBits 15 + 16 selects the gzip wrapper instead of zlib's own.
constexpr int kGzipWindowBits = 15 + 16;

} // namespace

std::optional<Bytes> Gzip::Compress(ByteView data)
{
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;

    Bytes out;
    std::size_t consumed = 0;
    int rc = Z_OK;
    unsigned char buffer[16384];
    do {
        if (zs.avail_in == 0 && consumed < data.size()) {
            const std::size_t n = std::min(kSlice, data.size() - consumed);
            zs.next_in = const_cast<Bytef*>(data.data() + consumed);
            zs.avail_in = static_cast<uInt>(n);
            consumed += n;
        }
        const int flush = consumed == data.size() ? Z_FINISH : Z_NO_FLUSH;
        zs.next_out = buffer;
        zs.avail_out = sizeof(buffer);
        rc = deflate(&zs, flush);
        if (rc == Z_STREAM_ERROR)
            break;
        out.insert(out.end(), buffer, buffer + (sizeof(buffer) - zs.avail_out));
    } while (rc != Z_STREAM_END);
    deflateEnd(&zs);

    if (rc != Z_STREAM_END)
        return std::nullopt;
    return out;
}

std::optional<Bytes> Gzip::Decompress(ByteView data, std::size_t maxOutput)
{
    if (data.empty())
        return std::nullopt;

    z_stream zs{};
    if (inflateInit2(&zs, kGzipWindowBits) != Z_OK)
        return std::nullopt;

    Bytes out;
    std::size_t consumed = 0;
    bool ok = false;
    unsigned char buffer[16384];
    for (;;) {
        if (zs.avail_in == 0 && consumed < data.size()) {
            const std::size_t n = std::min(kSlice, data.size() - consumed);
            zs.next_in = const_cast<Bytef*>(data.data() + consumed);
            zs.avail_in = static_cast<uInt>(n);
            consumed += n;
        }
        zs.next_out = buffer;
        zs.avail_out = sizeof(buffer);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const std::size_t produced = sizeof(buffer) - zs.avail_out;
        if (produced > maxOutput - out.size())
            break; // over the cap
        out.insert(out.end(), buffer, buffer + produced);

        if (rc == Z_STREAM_END) {
            const bool moreInput = zs.avail_in > 0 || consumed < data.size();
            if (!moreInput) {
                ok = true;
                break;
            }
            // Another member follows; inflate rejects it if it is not one.
            if (inflateReset(&zs) != Z_OK)
                break;
            continue;
        }
        if (rc == Z_BUF_ERROR) {
            // No progress possible: input exhausted before the member ended.
            if (zs.avail_in == 0 && consumed == data.size())
                break;
            continue;
        }
        if (rc != Z_OK)
            break; // Z_DATA_ERROR (bad header, CRC, length), Z_MEM_ERROR, ...
    }
    inflateEnd(&zs);

    if (!ok)
        return std::nullopt;
    return out;
}

} // namespace platform
