/*
 * Runs the SHA-1 compression in portable code and holds the choice between it and the hardware
 * form. The choice sits in one atomic slot, filled from the CPU on first use, read through
 * active() and replaced through select(). The portable form loads each block into sixteen words,
 * runs eighty steps unrolled at compile time and adds the result to the state.
 */
#include "Sha1Compress.h"

#include <atomic>
#include <utility>

namespace Sha1Compress
{
namespace
{
// bits must lie between 1 and 31, as a shift by 32 would be undefined.
constexpr std::uint32_t rotl(std::uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

// Reading byte by byte works at any alignment and on any byte order.
std::uint32_t loadBigEndian(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Every step is instantiated with its index, so the message window and the
// rotating roles of the five working words resolve to registers.
template<std::size_t T>
[[gnu::always_inline]] inline void step(std::uint32_t* v, std::uint32_t* w)
{
    // The roles move instead of the values: step 0 has a in v[0] and e in v[4], and step 1 has a
    // in v[4], where step 0 left its sum.
    constexpr std::size_t r = T % 5;
    const std::uint32_t a = v[(5 - r) % 5];
    std::uint32_t& b = v[(6 - r) % 5];
    const std::uint32_t c = v[(7 - r) % 5];
    const std::uint32_t d = v[(8 - r) % 5];
    std::uint32_t& e = v[(9 - r) % 5];

    std::uint32_t word;
    if constexpr (T < 16)
        word = w[T];
    else
        word = w[T & 15] = rotl(w[(T + 13) & 15] ^ w[(T + 8) & 15] ^ w[(T + 2) & 15] ^ w[T & 15], 1);

    // The second term of steps 40 to 59 is the majority of b, c and d; its two parts never share a
    // set bit, so adding them equals or-ing them.
    if constexpr (T < 20)
        e += rotl(a, 5) + (d ^ (b & (c ^ d))) + 0x5A827999 + word;
    else if constexpr (T < 40)
        e += rotl(a, 5) + (b ^ c ^ d) + 0x6ED9EBA1 + word;
    else if constexpr (T < 60)
        e += rotl(a, 5) + ((b & c) + (d & (b ^ c))) + 0x8F1BBCDC + word;
    else
        e += rotl(a, 5) + (b ^ c ^ d) + 0xCA62C1D6 + word;
    // Must follow the sum above, which uses b unrotated; the next step reads this word as c.
    b = rotl(b, 30);
}

// The comma fold runs the steps strictly from left to right, which they need because each one uses
// the results of those before.
template<std::size_t... T>
[[gnu::always_inline]] inline void eightySteps(std::uint32_t* v, std::uint32_t* w, std::index_sequence<T...>)
{
    (step<T>(v, w), ...);
}

Function detect()
{
    const Function hw = hardware();
    return hw ? hw : portable;
}

std::atomic<Function>& activeSlot()
{
    // A local static is initialised once even when several threads arrive together.
    static std::atomic<Function> slot{detect()};
    return slot;
}
} // namespace

void portable(std::uint32_t* state, const std::uint8_t* blocks, std::size_t blockCount)
{
    for (; blockCount != 0; --blockCount, blocks += 64)
    {
        std::uint32_t w[16];
        for (int i = 0; i < 16; ++i)
            w[i] = loadBigEndian(blocks + 4 * i);

        std::uint32_t v[5] = {state[0], state[1], state[2], state[3], state[4]};
        eightySteps(v, w, std::make_index_sequence<80>());
        // Eighty is a multiple of five, so the roles are back in their starting places and v[i]
        // belongs to state[i].
        for (int i = 0; i < 5; ++i)
            state[i] += v[i];
    }
}

Function active() { return activeSlot().load(std::memory_order_relaxed); }

// Null restores the choice made from the CPU.
void select(Function function) { activeSlot().store(function ? function : detect(), std::memory_order_relaxed); }
} // namespace Sha1Compress
