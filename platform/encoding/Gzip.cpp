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

// One zlib stream kept for the thread's life: setting a stream up costs far
// more than compressing a small save bucket (its tables are about 256 KB), so
// each use resets it instead. A reset stream writes exactly what a new one
// with the same parameters would.
class ReusedStream {
public:
    enum class Kind { Deflate, Inflate };

    explicit ReusedStream(Kind kind) : m_kind(kind) {}
    ~ReusedStream() { End(); }
    ReusedStream(const ReusedStream&) = delete;
    ReusedStream& operator=(const ReusedStream&) = delete;

    // The stream ready for a new member; null when zlib cannot set one up.
    z_stream* Fresh()
    {
        if (m_ready) {
            const int rc = m_kind == Kind::Deflate ? deflateReset(&m_zs) : inflateReset(&m_zs);
            if (rc == Z_OK)
                return &m_zs;
            End();
        }
        m_zs = z_stream{};
        const int rc = m_kind == Kind::Deflate
                           ? deflateInit2(&m_zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY)
                           : inflateInit2(&m_zs, kGzipWindowBits);
        m_ready = rc == Z_OK;
        return m_ready ? &m_zs : nullptr;
    }

private:
    void End()
    {
        if (!m_ready)
            return;
        if (m_kind == Kind::Deflate)
            deflateEnd(&m_zs);
        else
            inflateEnd(&m_zs);
        m_ready = false;
    }

    Kind m_kind;
    z_stream m_zs{};
    bool m_ready = false;
};

thread_local ReusedStream t_deflate(ReusedStream::Kind::Deflate);
thread_local ReusedStream t_inflate(ReusedStream::Kind::Inflate);

} // namespace

std::optional<Bytes> Gzip::Compress(ByteView data)
{
    z_stream* zs = t_deflate.Fresh();
    if (zs == nullptr)
        return std::nullopt;

    // Room for the whole member at once in the usual case; grown when short.
    Bytes out(deflateBound(zs, static_cast<uLong>(std::min(kSlice, data.size()))));
    std::size_t written = 0;
    std::size_t consumed = 0;
    int rc = Z_OK;
    do {
        if (zs->avail_in == 0 && consumed < data.size()) {
            const std::size_t n = std::min(kSlice, data.size() - consumed);
            zs->next_in = const_cast<Bytef*>(data.data() + consumed);
            zs->avail_in = static_cast<uInt>(n);
            consumed += n;
        }
        if (written == out.size())
            out.resize(out.size() * 2);
        const std::size_t room = std::min(kSlice, out.size() - written);
        zs->next_out = out.data() + written;
        zs->avail_out = static_cast<uInt>(room);
        const int flush = consumed == data.size() ? Z_FINISH : Z_NO_FLUSH;
        rc = deflate(zs, flush);
        if (rc == Z_STREAM_ERROR)
            break;
        written += room - zs->avail_out;
    } while (rc != Z_STREAM_END);
    // No pointer into the caller's data stays behind in the kept stream.
    zs->next_in = nullptr;
    zs->avail_in = 0;

    if (rc != Z_STREAM_END)
        return std::nullopt;
    out.resize(written);
    return out;
}

std::optional<Bytes> Gzip::Decompress(ByteView data, std::size_t maxOutput)
{
    if (data.empty())
        return std::nullopt;

    z_stream* zs = t_inflate.Fresh();
    if (zs == nullptr)
        return std::nullopt;

    Bytes out;
    std::size_t consumed = 0;
    bool ok = false;
    unsigned char buffer[16384];
    for (;;) {
        if (zs->avail_in == 0 && consumed < data.size()) {
            const std::size_t n = std::min(kSlice, data.size() - consumed);
            zs->next_in = const_cast<Bytef*>(data.data() + consumed);
            zs->avail_in = static_cast<uInt>(n);
            consumed += n;
        }
        zs->next_out = buffer;
        zs->avail_out = sizeof(buffer);
        const int rc = inflate(zs, Z_NO_FLUSH);
        const std::size_t produced = sizeof(buffer) - zs->avail_out;
        if (produced > maxOutput - out.size())
            break; // over the cap
        out.insert(out.end(), buffer, buffer + produced);

        if (rc == Z_STREAM_END) {
            const bool moreInput = zs->avail_in > 0 || consumed < data.size();
            if (!moreInput) {
                ok = true;
                break;
            }
            // Another member follows; inflate rejects it if it is not one.
            if (inflateReset(zs) != Z_OK)
                break;
            continue;
        }
        if (rc == Z_BUF_ERROR) {
            // No progress possible: input exhausted before the member ended.
            if (zs->avail_in == 0 && consumed == data.size())
                break;
            continue;
        }
        if (rc != Z_OK)
            break; // Z_DATA_ERROR (bad header, CRC, length), Z_MEM_ERROR, ...
    }
    zs->next_in = nullptr;
    zs->avail_in = 0;
    zs->next_out = nullptr;
    zs->avail_out = 0;

    if (!ok)
        return std::nullopt;
    return out;
}

} // namespace platform
