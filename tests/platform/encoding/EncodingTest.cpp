/*
 * Checks the Base64 and gzip code against published vectors, against input made by other tools and
 * by round trips. RandomData supplies repeatable bytes that hardly compress. For the stored
 * format, FreshStreamGzip drives zlib directly to make the reference bytes, StoredInputs supplies
 * the samples, and the last two tests compare Gzip::Compress with that reference, first in
 * sequence and then from four threads. A change that still round-trips but alters the compressed
 * bytes therefore fails here.
 */
#include "platform/encoding/Base64.h"
#include "platform/encoding/Gzip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

using platform::Base64;
using platform::Bytes;
using platform::Gzip;

namespace {

// The standard fixes the output of mt19937 for a given seed, so a failure repeats with the same
// bytes. The cast keeps the low 8 bits of each 32-bit draw.
Bytes RandomData(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes out(n);
    for (auto& b : out)
        b = static_cast<std::uint8_t>(rng());
    return out;
}

} // namespace

TEST(Base64Test, Rfc4648VectorsBothWays)
{
    // The lengths 0 to 6 cover each remainder modulo 3: one byte left over gives two pad
    // characters, two give one, none gives no padding. For "f" (01100110) the six-bit groups are
    // 011001 = 25 = 'Z' and 100000 = 32 = 'g', then "==".
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},       {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(std::string_view(plain)), encoded);
        const auto decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(platform::ToString(*decoded), plain);
    }
}

TEST(Base64Test, AllByteValuesAndLongInputsRoundTrip)
{
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<std::uint8_t>(i);
    const std::string allText = Base64::Encode(all);
    // Plus and slash stand for 62 and 63, the two values where the standard and the URL-safe
    // alphabets differ.
    EXPECT_NE(allText.find('+'), std::string::npos);
    EXPECT_NE(allText.find('/'), std::string::npos);
    EXPECT_EQ(Base64::Decode(allText), all);

    // Longer than one internal slice, and not a multiple of 3.
    const Bytes big = RandomData(100001, 7);
    const std::string bigText = Base64::Encode(big);
    // Each started group of 3 bytes becomes 4 characters: (100001 + 2) / 3 = 33334 groups, so
    // 133336 characters. If a slice other than the last had a length that is not a multiple of 3,
    // padding would appear in the middle and the size would differ.
    EXPECT_EQ(bigText.size(), (big.size() + 2) / 3 * 4);
    EXPECT_EQ(bigText.find('\n'), std::string::npos);
    EXPECT_EQ(Base64::Decode(bigText), big);
}

TEST(Base64Test, RejectsAnythingButTheCanonicalForm)
{
    // The last two entries have a valid shape but stray bits. 'g' is 100000 and 'h' is 100001, so
    // "Zh==" would give the same byte as "Zg==" if the low four bits were ignored. Refusing it
    // keeps one text per value.
    const char* bad[] = {
        "Zg",       // missing padding
        "Zg=",      // short padding
        "Zm9v\n",   // line break
        " Zm9v",    // blank
        "Zm9v====", // padding only block
        "Z===",     // too much padding
        "=Zm9",     // padding first
        "Zm=v",     // padding inside
        "Zm9*",     // outside the alphabet
        "Zm9-",     // URL-safe alphabet
        "Zh==",     // non-zero bits under the padding
        "Zm9=",     // same, one pad
    };
    for (const char* text : bad)
        EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
}

TEST(GzipTest, RoundTripsEmptyTextAndLargeData)
{
    // The four inputs are no data, less data than the gzip framing itself, data that hardly
    // shrinks, and one long run that shrinks greatly.
    for (const Bytes& data : {Bytes{}, Bytes{'h', 'i'}, RandomData(300000, 3), Bytes(200000, 'x')}) {
        const auto packed = Gzip::Compress(data);
        ASSERT_TRUE(packed.has_value());
        // A gzip member has at least a 10-byte header and an 8-byte trailer, even around empty
        // data. The ASSERT also guards the two index reads below.
        ASSERT_GE(packed->size(), 18u); // header + trailer
        EXPECT_EQ((*packed)[0], 0x1f);
        EXPECT_EQ((*packed)[1], 0x8b);
        EXPECT_EQ(Gzip::Decompress(*packed), data);
    }
}

TEST(GzipTest, ReadsWhatGzipWrites)
{
    // printf hello | gzip -n
    const Bytes member = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0xcb, 0x48, 0xcd,
                          0xc9, 0xc9, 0x07, 0x00, 0x86, 0xa6, 0x10, 0x36, 0x05, 0x00, 0x00, 0x00};
    // Decompress is tested alone here, so a mistake that Compress and Decompress share cannot hide
    // behind a round trip.
    const auto plain = Gzip::Decompress(member);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(platform::ToString(*plain), "hello");
}

TEST(GzipTest, ConcatenatedMembersReadAsOneStream)
{
    Bytes both = *Gzip::Compress(std::string_view("hello "));
    const Bytes second = *Gzip::Compress(std::string_view("world"));
    // The gzip format lets members follow each other directly. The reader must go on after the
    // first trailer, or it would return only "hello ".
    both.insert(both.end(), second.begin(), second.end());
    const auto plain = Gzip::Decompress(both);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(platform::ToString(*plain), "hello world");
}

TEST(GzipTest, RejectsDamagedOrForeignInput)
{
    const Bytes good = *Gzip::Compress(std::string_view("some text worth compressing, some text"));

    // The trailer is 4 bytes of CRC followed by 4 bytes of length, so cutting 5 bytes removes the
    // length and one CRC byte.
    Bytes truncated(good.begin(), good.end() - 5);
    Bytes badCrc = good;
    // The CRC lies at size - 8 to size - 5, so size - 6 is its third byte.
    badCrc[badCrc.size() - 6] ^= 0x01;
    Bytes badLength = good;
    // The length is little-endian, so the last byte is its highest. Flipping its lowest bit
    // changes the recorded length by 16777216.
    badLength[badLength.size() - 1] ^= 0x01;
    Bytes trailing = good;
    trailing.push_back(0x00);
    const Bytes zlibStream = {120, 156, 203, 72, 205, 201, 201, 7, 0, 6, 44, 2, 21}; // zlib "hello"
    const Bytes plainText = {'h', 'e', 'l', 'l', 'o'};

    for (const Bytes& input : {truncated, badCrc, badLength, trailing, zlibStream, plainText})
        EXPECT_FALSE(Gzip::Decompress(input).has_value());
    // Empty input is not the same as compressed empty data, which still has a header and a
    // trailer.
    EXPECT_FALSE(Gzip::Decompress(Bytes{}).has_value());
}

TEST(GzipTest, OutputCapStopsDecompressionBombs)
{
    const Bytes zeros(1 << 20, 0);
    const Bytes packed = *Gzip::Compress(zeros);
    ASSERT_LT(packed.size(), 4096u);
    // The cap is inclusive: 1048576 zeros fail with a cap of 1048575 and pass with exactly
    // 1048576. Going over it gives no value at all, not a shortened result.
    EXPECT_FALSE(Gzip::Decompress(packed, zeros.size() - 1).has_value());
    EXPECT_EQ(Gzip::Decompress(packed, zeros.size()), zeros);
}

namespace {

// The encoder that wrote every stored bucket so far: a new stream per call,
// drained through a 16 KB buffer. Stored data must stay byte-identical to it.
Bytes FreshStreamGzip(const Bytes& data)
{
    // The zero initialisation matters because deflateInit2 reads the allocator fields, where null
    // selects zlib's own functions.
    z_stream zs{};
    // Window bits of 15 mean a 32 KB window, and adding 16 asks for a gzip wrapper instead of a
    // zlib one. The level, memory level and strategy also shape the output, so changing one of
    // them can change the reference bytes.
    EXPECT_EQ(deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    Bytes out;
    unsigned char buffer[16384];
    int rc = Z_OK;
    // With Z_FINISH, deflate returns Z_OK while it needs more output space and Z_STREAM_END once
    // the trailer is out. The 70000 random bytes, for example, need five passes through the
    // buffer.
    do {
        zs.next_out = buffer;
        zs.avail_out = sizeof(buffer);
        rc = deflate(&zs, Z_FINISH);
        out.insert(out.end(), buffer, buffer + (sizeof(buffer) - zs.avail_out));
    } while (rc == Z_OK);
    EXPECT_EQ(rc, Z_STREAM_END);
    deflateEnd(&zs);
    return out;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Bucket-like tables small and large, incompressible data, long runs.
std::vector<Bytes> StoredInputs()
{
    std::string table = "{";
    // Entries have the form "LEVEL_ATTEMPT_COUNTlevel_8": 1, since 8 % 7 = 1. The comma goes in
    // front of each entry but the first.
    for (int i = 0; i < 400; ++i)
        table += (i ? ", \"" : "\"") + std::string("LEVEL_ATTEMPT_COUNTlevel_") + std::to_string(i) + "\": " + std::to_string(i % 7);
    table += "}";
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<std::uint8_t>(i);
    return {Bytes{}, Text("{}"), Text("{\"RATING_SHOWN\": 1}"), Text(table), all, RandomData(70000, 11),
            Bytes(300000, 'x'), Text("{\"vendor_id\": \"9F86D081884C7D659A2FEAA0C55AD015\"}")};
}

} // namespace

TEST(GzipTest, AReusedStreamWritesExactlyWhatAFreshStreamWrote)
{
    const std::vector<Bytes> inputs = StoredInputs();
    // Twice through, so every input also follows a large one and a failed read.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            SCOPED_TRACE("input " + std::to_string(i) + ", round " + std::to_string(round));
            const auto packed = Gzip::Compress(inputs[i]);
            ASSERT_TRUE(packed.has_value());
            EXPECT_EQ(*packed, FreshStreamGzip(inputs[i]));
            EXPECT_EQ(Gzip::Decompress(*packed), inputs[i]);
            Bytes broken = *packed;
            broken[broken.size() / 2] ^= 0x55;
            // This flips a bit in the recorded length, so the trailer would still disagree if the
            // flip in the middle left the decoded data unchanged.
            broken.back() ^= 0x01;
            EXPECT_FALSE(Gzip::Decompress(broken).has_value());
        }
    }
}

TEST(GzipTest, ThreadsCompressingAtOnceEachGetTheirOwnStream)
{
    const std::vector<Bytes> inputs = StoredInputs();
    std::vector<Bytes> expected;
    for (const Bytes& input : inputs)
        expected.push_back(FreshStreamGzip(input));
    // Each thread writes only its own slot and the vector never grows, so the counters need no
    // lock. They are read after the joins.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The loop variable t is captured by value because it changes while the threads run. The
        // other captures are references, valid because the threads are joined before these locals
        // end.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                for (std::size_t i = 0; i < inputs.size(); ++i) {
                    // The offset makes the threads work on different inputs at the same step. With
                    // 8 inputs, thread 3 at i = 6 takes (6 + 3) % 8 = 1.
                    const std::size_t at = (i + t) % inputs.size();
                    const auto packed = Gzip::Compress(inputs[at]);
                    if (!packed || *packed != expected[at] || Gzip::Decompress(*packed) != inputs[at])
                        ++mismatches[t];
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}
