/*
 * Computes SHA-1 over data arriving in pieces, and HMAC-SHA1 on top of it. update() collects
 * partial blocks in Buffer and hands full ones to the active function of Sha1Compress, which
 * advances State; finish() pads the message through update() itself and writes State out as the
 * digest. The bit count, split over CountLow and CountHigh, also tells how full Buffer is.
 */
#include "Sha1.h"

#include "Sha1Compress.h"

#include <algorithm>
#include <cstring>
#include <limits>

void Sha1::reset()
{
    State[0] = 0x67452301;
    State[1] = 0xEFCDAB89;
    State[2] = 0x98BADCFE;
    State[3] = 0x10325476;
    State[4] = 0xC3D2E1F0;
    CountLow = 0;
    CountHigh = 0;
}

void Sha1::update(const void* data, std::uint32_t length)
{
    if (length == 0)
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The bytes waiting in Buffer, read before the count moves on: after 100 bytes the count is
    // 800 bits, and 100 modulo 64 gives 36.
    std::size_t used = (CountLow >> 3) & (BlockSize - 1);
    const std::uint64_t bits = bitCount() + std::uint64_t(length) * 8;
    CountLow = std::uint32_t(bits);
    CountHigh = std::uint32_t(bits >> 32);

    std::size_t left = length;
    if (used != 0)
    {
        const std::size_t take = std::min(left, BlockSize - used);
        std::memcpy(Buffer + used, bytes, take);
        bytes += take;
        left -= take;
        used += take;
        // Too little to fill the block, so the data waits in Buffer for the next update() or for
        // finish().
        if (used < BlockSize)
            return;
        transform(Buffer);
    }
    // Whole blocks are compressed where they lie.
    if (const std::size_t blocks = left / BlockSize)
    {
        Sha1Compress::active()(State, bytes, blocks);
        bytes += blocks * BlockSize;
        left -= blocks * BlockSize;
    }
    // Buffer holds nothing pending at this point, so the remainder, under 64 bytes, goes to its
    // start.
    if (left != 0)
        std::memcpy(Buffer, bytes, left);
}

void Sha1::update(std::string_view bytes)
{
    // The largest multiple of 64 that fits in 32 bits, 4294967232, so that cutting long input
    // leaves the block alignment unchanged from piece to piece.
    constexpr std::size_t piece = std::numeric_limits<std::uint32_t>::max() / BlockSize * BlockSize;
    while (bytes.size() > piece)
    {
        update(bytes.data(), std::uint32_t(piece));
        bytes.remove_prefix(piece);
    }
    update(bytes.data(), std::uint32_t(bytes.size()));
}

void Sha1::finish()
{
    std::uint8_t length[8];
    // Taken before padding, because the update() calls below add to the count.
    const std::uint64_t bits = bitCount();
    for (int i = 0; i < 8; ++i)
        length[i] = std::uint8_t(bits >> (56 - 8 * i));

    static constexpr std::uint8_t padding[BlockSize] = {0x80};
    const std::size_t used = (CountLow >> 3) & (BlockSize - 1);
    // Pads to 56 bytes modulo 64, leaving room for the eight length bytes. With 3 bytes used it
    // adds 53; with 60 used it adds 60, which runs into a second block. At least one byte is
    // added, so the 0x80 marker is never missing.
    const std::size_t padLength = used < 56 ? 56 - used : 120 - used;
    update(padding, std::uint32_t(padLength));
    update(length, sizeof length);

    // The digest takes each state word with its high byte first, whatever the byte order of the
    // CPU.
    for (std::size_t i = 0; i < 5; ++i)
        for (std::size_t j = 0; j < 4; ++j)
            Result[i * 4 + j] = std::uint8_t(State[i] >> (24 - 8 * j));

    // Zeros are not the SHA-1 start values, so the object needs reset() before it hashes again.
    std::memset(State, 0, sizeof State);
    CountLow = 0;
    CountHigh = 0;
    std::memset(Buffer, 0, sizeof Buffer);
}

// Advances State only; the bit count and Buffer stay as they are.
void Sha1::transform(const std::uint8_t* block) { Sha1Compress::active()(State, block, 1); }

namespace
{
void hmacSha1Bytes(const std::uint8_t* text, std::size_t textLength, const std::uint8_t* key, std::size_t keyLength,
                   std::uint8_t* digest)
{
    Sha1 context;
    std::uint8_t keyBlock[Sha1::BlockSize] = {};
    // A key of exactly 64 bytes is used as it is; shorter keys and hashed ones are filled up with
    // the zeros of keyBlock.
    if (keyLength > Sha1::BlockSize)
    {
        context.update(std::string_view(reinterpret_cast<const char*>(key), keyLength));
        context.finish();
        std::memcpy(keyBlock, context.digest().data(), Sha1::DigestSize);
    }
    else if (keyLength != 0)
    {
        std::memcpy(keyBlock, key, keyLength);
    }

    std::uint8_t pad[Sha1::BlockSize];
    for (std::size_t i = 0; i < Sha1::BlockSize; ++i)
        pad[i] = keyBlock[i] ^ 0x36;
    context.reset();
    context.update(pad, sizeof pad);
    context.update(std::string_view(reinterpret_cast<const char*>(text), textLength));
    context.finish();
    // A copy, since the next finish() overwrites the digest held in context.
    const Sha1::Digest inner = context.digest();

    for (std::size_t i = 0; i < Sha1::BlockSize; ++i)
        pad[i] = keyBlock[i] ^ 0x5C;
    context.reset();
    context.update(pad, sizeof pad);
    context.update(inner.data(), Sha1::DigestSize);
    context.finish();
    std::memcpy(digest, context.digest().data(), Sha1::DigestSize);
}

std::size_t acceptedLength(std::int32_t length) { return length > 0 ? std::size_t(length) : 0; }
} // namespace

// The caller provides room for 20 bytes at digest.
void hmacSha1(const std::uint8_t* text, std::int32_t textLength, const std::uint8_t* key, std::int32_t keyLength,
              std::uint8_t* digest)
{
    hmacSha1Bytes(text, acceptedLength(textLength), key, acceptedLength(keyLength), digest);
}

Sha1::Digest hmacSha1(std::string_view text, std::string_view key)
{
    Sha1::Digest digest;
    hmacSha1Bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                  reinterpret_cast<const std::uint8_t*>(key.data()), key.size(), digest.data());
    return digest;
}
