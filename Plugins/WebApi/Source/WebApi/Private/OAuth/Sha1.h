#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// SHA-1 (FIPS 180-1). One object is one computation: reset, update any number
// of times, finish, then read digest(). finish() wipes the working state; the
// digest stays readable until the next finish().
class Sha1
{
public:
    static constexpr std::size_t BlockSize = 64;
    static constexpr std::size_t DigestSize = 20;
    using Digest = std::array<std::uint8_t, DigestSize>;

    Sha1() { reset(); }

    void reset();
    void update(const void* data, std::uint32_t length);
    // Any length; fed in pieces of at most 4 GiB - 1.
    void update(std::string_view bytes);
    void finish();
    // The compression step on one 64-byte block.
    void transform(const std::uint8_t* block);

    const Digest& digest() const { return Result; }

private:
    std::uint64_t bitCount() const { return (std::uint64_t(CountHigh) << 32) | CountLow; }

    std::uint32_t State[5];
    std::uint32_t CountLow;
    std::uint32_t CountHigh;
    std::uint8_t Buffer[BlockSize];
    Digest Result{};
};

// HMAC-SHA1 (RFC 2104). Keys longer than 64 bytes are hashed first.
// Negative lengths (what a count of 2 GiB or more becomes in 32 bits) are
// refused: that input is taken as empty and nothing is read from it.
void hmacSha1(const std::uint8_t* text, std::int32_t textLength, const std::uint8_t* key, std::int32_t keyLength,
              std::uint8_t* digest);

// The same on byte strings of any length.
Sha1::Digest hmacSha1(std::string_view text, std::string_view key);
