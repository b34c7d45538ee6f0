// OpenSSL serves as the reference; its low-level SHA1 calls are deprecated but
// are the only way to reach the bare compression step.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "OAuth/Sha1.h"
#include "OAuth/Sha1Compress.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
// Two lower-case digits per byte, high nibble first, the form in which the expected digests are
// written.
std::string hex(const std::uint8_t* bytes, std::size_t length)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < length; ++i)
        (out += digits[bytes[i] >> 4]) += digits[bytes[i] & 15];
    return out;
}

std::string hex(const Sha1::Digest& digest) { return hex(digest.data(), digest.size()); }

// Feeds the whole message in one update. The digest may be read only after finish.
std::string sha1Hex(std::string_view message)
{
    Sha1 sha;
    sha.update(message);
    sha.finish();
    return hex(sha.digest());
}

std::string opensslSha1Hex(std::string_view message)
{
    std::uint8_t digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest);
    return hex(digest, sizeof digest);
}

// Takes the text first and the key second, like hmacSha1, while OpenSSL's HMAC wants the key
// first. Two swapped strings would still compile.
std::string opensslHmacHex(std::string_view text, std::string_view key)
{
    std::uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    HMAC(EVP_sha1(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
         digest, &length);
    return hex(digest, length);
}

// The generator is passed by reference and moves on with each byte. With the fixed seeds of the
// tests, a failing round comes back the same in the next run.
std::string randomBytes(std::mt19937& random, std::size_t length)
{
    std::string bytes(length, '\0');
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

struct CompressPath
{
    const char* name;
    Sha1Compress::Function function;
};

// hardware() returns null on a CPU without the SHA extensions, and the list then holds the
// portable path alone.
std::vector<CompressPath> compressPaths()
{
    std::vector<CompressPath> paths{{"portable", Sha1Compress::portable}};
    if (Sha1Compress::hardware())
        paths.push_back({"hardware", Sha1Compress::hardware()});
    return paths;
}

// Every digest test runs once per compression path this CPU offers.
class Sha1PathTest : public testing::TestWithParam<CompressPath>
{
protected:
    // The selection is shared by all Sha1 objects, not held by one of them. SetUp therefore makes
    // it before the test body hashes anything, and TearDown withdraws it so that later tests don't
    // inherit this path.
    void SetUp() override { Sha1Compress::select(GetParam().function); }
    void TearDown() override { Sha1Compress::select(nullptr); }
};

// Names the instances after their path, so a failure reads ".../portable" or ".../hardware" in
// place of an index. GoogleTest accepts letters, digits and underscores in such a name, which
// limits what CompressPath::name may hold.
INSTANTIATE_TEST_SUITE_P(Paths, Sha1PathTest, testing::ValuesIn(compressPaths()),
                         [](const testing::TestParamInfo<CompressPath>& info) { return std::string(info.param.name); });

TEST_P(Sha1PathTest, MatchesRfc3174Vectors)
{
    struct Vector
    {
        std::string piece;
        int repeat;
        const char* digest;
    };
    // The vectors reach different parts of the buffering. The 56-byte text needs a second block,
    // since 56 bytes, one padding byte and the 8-byte length make 65. The million single bytes
    // fill the buffer one at a time, the 64-byte piece is exactly one block per update, and the
    // last case is an update of length zero.
    const Vector vectors[] = {
        {"abc", 1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"a", 1000000, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {"0123456701234567012345670123456701234567012345670123456701234567", 10,
         "dea356a2cddd90c7a7ecedc5ebb563934f460452"},
        {"", 1, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    };
    for (const Vector& vector : vectors)
    {
        Sha1 sha;
        for (int i = 0; i < vector.repeat; ++i)
            sha.update(vector.piece.data(), std::uint32_t(vector.piece.size()));
        sha.finish();
        EXPECT_EQ(hex(sha.digest()), vector.digest) << vector.piece << " x" << vector.repeat;
    }
}

// Hashes each message of 0 to 5000 bytes twice, whole and in pieces, against one reference: where
// the updates are split must not change the digest.
TEST_P(Sha1PathTest, MatchesOpenSslOverRandomLengthsAndSplits)
{
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round)
    {
        const std::string message = randomBytes(random, random() % 5001);
        const std::string expected = opensslSha1Hex(message);
        ASSERT_EQ(sha1Hex(message), expected) << "length " << message.size();

        Sha1 sha;
        for (std::size_t at = 0; at < message.size();)
        {
            // A piece has 0 to 299 bytes, cut to what is left. It can be empty, so zero-length
            // updates are covered too; the loop then just draws again.
            const std::size_t piece = std::min<std::size_t>(message.size() - at, random() % 300);
            sha.update(message.data() + at, std::uint32_t(piece));
            at += piece;
        }
        sha.finish();
        ASSERT_EQ(hex(sha.digest()), expected) << "split, length " << message.size();
    }
}

// If transform counted its 64 bytes, finish would pad with a length of 512 bits in place of 0 and
// the digests would differ.
TEST_P(Sha1PathTest, TransformIsTheBareCompressionStep)
{
    std::mt19937 random(99);
    const std::string block = randomBytes(random, 64);
    const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());

    // Both contexts have compressed one block but counted no bytes, so both
    // finish by padding an empty message onto the same state.
    SHA_CTX reference;
    SHA1_Init(&reference);
    SHA1_Transform(&reference, bytes);
    std::uint8_t expected[SHA_DIGEST_LENGTH];
    SHA1_Final(expected, &reference);

    Sha1 sha;
    sha.transform(bytes);
    sha.finish();
    EXPECT_EQ(hex(sha.digest()), hex(expected, sizeof expected));
}

// reset begins a new message but leaves the stored digest alone; finish is what replaces it. So
// "abc" hashes as if nothing came before it, and its digest can still be read after the second
// reset.
TEST_P(Sha1PathTest, DigestOutlivesFinishAndResetStartsAFreshMessage)
{
    Sha1 sha;
    sha.update("some earlier message");
    sha.finish();
    sha.reset();
    sha.update("abc");
    sha.finish();
    EXPECT_EQ(hex(sha.digest()), "a9993e364706816aba3e25717850c26c9cd0d89d");
    sha.reset();
    EXPECT_EQ(hex(sha.digest()), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST_P(Sha1PathTest, HmacMatchesRfc2202Cases)
{
    struct Case
    {
        std::string key;
        std::string text;
        const char* digest;
    };
    // The key of the fourth case is the bytes 1 to 25, built in a loop.
    std::string key4;
    for (int i = 1; i <= 25; ++i)
        key4 += char(i);
    // The two keys of 80 bytes are longer than the 64-byte block and are hashed first. The
    // truncation case expects the full 20 bytes, as hmacSha1 does not shorten its result.
    const Case cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {key4, std::string(50, '\xcd'), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {std::string(20, '\x0c'), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (const Case& c : cases)
    {
        // Runs both overloads on the same input: one writes into the caller's buffer of DigestSize
        // bytes, the other returns the digest.
        std::uint8_t digest[Sha1::DigestSize];
        hmacSha1(reinterpret_cast<const std::uint8_t*>(c.text.data()), std::int32_t(c.text.size()),
                 reinterpret_cast<const std::uint8_t*>(c.key.data()), std::int32_t(c.key.size()), digest);
        EXPECT_EQ(hex(digest, sizeof digest), c.digest) << c.text;
        EXPECT_EQ(hex(hmacSha1(c.text, c.key)), c.digest) << c.text;
    }
}

TEST_P(Sha1PathTest, HmacKeyLengthsAroundTheBlockSize)
{
    std::mt19937 random(7);
    // Keys of 63, 64 and 65 bytes lie on both sides of the block size. Texts of 55 and 56 bytes do
    // the same for the padding: 55 + 1 + 8 fills a block exactly, while 56 spills into another.
    for (const std::size_t keyLength : {0, 1, 20, 63, 64, 65, 80, 200})
        for (const std::size_t textLength : {0, 1, 55, 56, 64, 1000})
        {
            const std::string key = randomBytes(random, keyLength);
            const std::string text = randomBytes(random, textLength);
            EXPECT_EQ(hex(hmacSha1(text, key)), opensslHmacHex(text, key)) << keyLength << "/" << textLength;
        }

    // 64 bytes are the key block as they stand; 65 are replaced by their digest.
    const std::string key64 = randomBytes(random, 64);
    const std::string key65 = randomBytes(random, 65);
    Sha1 sha;
    sha.update(key65);
    sha.finish();
    // The replaced key is the 20 raw digest bytes, not their hex text.
    const std::string hashed65(reinterpret_cast<const char*>(sha.digest().data()), Sha1::DigestSize);
    EXPECT_EQ(hmacSha1("text", key65), hmacSha1("text", hashed65));
    EXPECT_EQ(hex(hmacSha1("text", key64)), opensslHmacHex("text", key64));
}

// Calls the two functions directly, so it needs no selected path. Random states also cover values
// that hashing from the fixed start state would rarely reach.
TEST(Sha1Compress, PathsAgreeOnRandomStatesAndBlocks)
{
    if (!Sha1Compress::hardware())
        GTEST_SKIP() << "no SHA extensions on this CPU";
    std::mt19937 random(42);
    for (int round = 0; round < 100; ++round)
    {
        std::uint32_t portableState[5];
        for (std::uint32_t& word : portableState)
            word = std::uint32_t(random());
        std::uint32_t hardwareState[5];
        // Both paths update the state in place, so the copy has to be made before either runs.
        std::copy(std::begin(portableState), std::end(portableState), hardwareState);
        const std::string blocks = randomBytes(random, 64 * (1 + random() % 8));
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(blocks.data());
        // The last argument counts blocks, not bytes. One call gets 1 to 8 blocks, which also
        // tests how the state is carried from block to block.
        Sha1Compress::portable(portableState, bytes, blocks.size() / 64);
        Sha1Compress::hardware()(hardwareState, bytes, blocks.size() / 64);
        ASSERT_TRUE(std::equal(std::begin(portableState), std::end(portableState), hardwareState)) << round;
    }
}

// The smallest int32 has no positive counterpart, so it is tried beside -1. The pointers lead to
// real bytes; had any of them been hashed, the digest would differ from that of an empty text and
// key.
TEST(Hmac, NegativeLengthsAreTakenAsEmpty)
{
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    std::uint8_t digest[Sha1::DigestSize];
    hmacSha1(bytes, -1, bytes, std::numeric_limits<std::int32_t>::min(), digest);
    EXPECT_EQ(hex(digest, sizeof digest), hex(hmacSha1("", "")));
}
} // namespace
