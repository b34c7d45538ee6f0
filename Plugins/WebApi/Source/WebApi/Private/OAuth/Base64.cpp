#include "Base64.h"

#include <array>
#include <bit>
#include <cstring>

namespace
{
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12-bit value, so three bytes take two lookups.
constexpr auto CharPairs = [] {
    std::array<std::array<char, 2>, 4096> pairs{};
    for (int i = 0; i < 4096; ++i)
        pairs[i] = {Alphabet[i >> 6], Alphabet[i & 63]};
    return pairs;
}();

// Per position in a group of four, the character's six bits already shifted
// into the 24-bit group value; bit 31 marks a character outside the alphabet.
constexpr std::uint32_t Invalid = 0x80000000u;
constexpr auto DecodeTables = [] {
    std::array<std::array<std::uint32_t, 256>, 4> tables{};
    for (auto& table : tables)
        table.fill(Invalid);
    for (std::uint32_t value = 0; value < 64; ++value)
    {
        const auto c = static_cast<unsigned char>(Alphabet[value]);
        for (int position = 0; position < 4; ++position)
            tables[position][c] = value << (18 - 6 * position);
    }
    return tables;
}();

inline std::uint32_t groupValue(const unsigned char* in)
{
    return DecodeTables[0][in[0]] | DecodeTables[1][in[1]] | DecodeTables[2][in[2]] | DecodeTables[3][in[3]];
}

// Writes the three bytes of a group; with a little-endian store it writes a
// fourth, scratch byte, so the caller keeps one spare byte after the output.
inline void storeGroup(char* out, std::uint32_t value)
{
    if constexpr (std::endian::native == std::endian::little)
    {
        const std::uint32_t bytes = __builtin_bswap32(value << 8);
        std::memcpy(out, &bytes, 4);
    }
    else
    {
        out[0] = char(value >> 16);
        out[1] = char(value >> 8);
        out[2] = char(value);
    }
}

std::string encode(const unsigned char* in, std::size_t length)
{
    std::string out((length + 2) / 3 * 4, '\0');
    char* o = out.data();
    const unsigned char* const fullEnd = in + length / 3 * 3;
    for (; in != fullEnd; in += 3, o += 4)
    {
        const std::uint32_t value = (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | in[2];
        std::memcpy(o, CharPairs[value >> 12].data(), 2);
        std::memcpy(o + 2, CharPairs[value & 0xFFF].data(), 2);
    }
    switch (length % 3)
    {
    case 1:
        o[0] = Alphabet[in[0] >> 2];
        o[1] = Alphabet[(in[0] & 0x03) << 4];
        o[2] = '=';
        o[3] = '=';
        break;
    case 2:
        o[0] = Alphabet[in[0] >> 2];
        o[1] = Alphabet[((in[0] & 0x03) << 4) | (in[1] >> 4)];
        o[2] = Alphabet[(in[1] & 0x0F) << 2];
        o[3] = '=';
        break;
    }
    return out;
}
} // namespace

std::string encodeBase64(const std::uint8_t* bytes, std::int32_t length)
{
    if (length <= 0)
        return {};
    return encode(bytes, std::size_t(length));
}

std::string encodeBase64(std::string_view bytes)
{
    return encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string decodeBase64(std::string_view text)
{
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t length = text.size();
    // Room for every character being valid, plus the scratch byte of storeGroup.
    std::string out(length / 4 * 3 + 3, '\0');
    char* o = out.data();

    std::size_t i = 0;
    for (; i + 16 <= length; i += 16, o += 12)
    {
        const std::uint32_t v0 = groupValue(in + i);
        const std::uint32_t v1 = groupValue(in + i + 4);
        const std::uint32_t v2 = groupValue(in + i + 8);
        const std::uint32_t v3 = groupValue(in + i + 12);
        if ((v0 | v1 | v2 | v3) & Invalid)
            break;
        storeGroup(o, v0);
        storeGroup(o + 3, v1);
        storeGroup(o + 6, v2);
        storeGroup(o + 9, v3);
    }
    for (; i + 4 <= length; i += 4, o += 3)
    {
        const std::uint32_t value = groupValue(in + i);
        if (value & Invalid)
            break;
        storeGroup(o, value);
    }

    // The last, partial group: up to three characters before the stop.
    std::uint32_t value = 0;
    int count = 0;
    for (; i < length && count < 4; ++i, ++count)
    {
        const std::uint32_t bits = DecodeTables[3][in[i]];
        if (bits & Invalid)
            break;
        value = (value << 6) | bits;
    }
    if (count >= 2)
    {
        value <<= 6 * (4 - count);
        *o++ = char(value >> 16);
        if (count == 3)
            *o++ = char(value >> 8);
    }
    out.resize(std::size_t(o - out.data()));
    return out;
}
