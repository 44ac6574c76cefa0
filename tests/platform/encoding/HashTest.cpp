/*
 * Compares MD5, SHA-256 and HMAC-SHA256 with known digests, and checks hex formatting and random
 * bytes. The digest tests go through Hex, so they rely on ToHex writing lower case by default;
 * HexCase tests that directly. If all the digest tests fail at once, look at the hex step first.
 */
#include "platform/encoding/Hash.h"

#include <gtest/gtest.h>

using platform::Bytes;
using platform::Hash;

namespace {

std::string Hex(const Bytes& bytes)
{
    return Hash::ToHex(bytes);
}

} // namespace

TEST(HashTest, Md5Rfc1321Vectors)
{
    // The last message is 80 characters long, more than MD5's 64-byte block, so state has to carry
    // from one block to the next.
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(Hex(Hash::Md5(std::string_view(text))), digest) << text;
}

TEST(HashTest, Sha256Vector)
{
    EXPECT_EQ(Hex(Hash::Sha256(std::string_view("abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(HashTest, HmacSha256Rfc4231Vectors)
{
    struct Case {
        Bytes key;
        Bytes data;
        const char* mac;
    };
    const auto text = [](std::string_view s) { return Bytes(s.begin(), s.end()); };
    // The keys are 20, 4, 20, 131 and 0 bytes long. HMAC pads a key up to the 64-byte block of
    // SHA-256, but a longer key, such as the 131-byte one, is hashed first.
    const Case cases[] = {
        {Bytes(20, 0x0b), text("Hi There"), "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {text("Jefe"), text("what do ya want for nothing?"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {Bytes(20, 0xaa), Bytes(50, 0xdd), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {Bytes(131, 0xaa), text("Test Using Larger Than Block-Size Key - Hash Key First"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        // Empty key and data: OpenSSL is picky about zero-length keys.
        {Bytes{}, Bytes{}, "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(Hash::HmacSha256(c.key, c.data)), c.mac);
}

TEST(HashTest, HexCase)
{
    // The zero byte must give two digits, "00". Dropping leading zeros would shorten the text and
    // shift what follows.
    const Bytes bytes = {0x00, 0xab, 0xf0};
    EXPECT_EQ(Hash::ToHex(bytes), "00abf0");
    EXPECT_EQ(Hash::ToHex(bytes, true), "00ABF0");
}

TEST(HashTest, RandomBytesAreFreshEachCall)
{
    EXPECT_TRUE(platform::RandomBytes(0).empty());
    const Bytes a = platform::RandomBytes(32);
    const Bytes b = platform::RandomBytes(32);
    ASSERT_EQ(a.size(), 32u);
    ASSERT_EQ(b.size(), 32u);
    // Two independent uniform draws of 32 bytes are equal with a chance of 1 in 2^256, so a match
    // means repeated output.
    EXPECT_NE(a, b);
}
