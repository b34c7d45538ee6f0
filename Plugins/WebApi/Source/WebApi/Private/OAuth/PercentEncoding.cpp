#include "PercentEncoding.h"

#include <array>

namespace
{
using ByteSet = std::array<bool, 256>;

constexpr ByteSet makeSet(std::string_view extra)
{
    ByteSet set{};
    for (int c = 0; c < 256; ++c)
        set[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                 c == '_' || c == '~';
    for (const char c : extra)
        set[static_cast<unsigned char>(c)] = true;
    return set;
}

constexpr ByteSet Unreserved = makeSet("");
constexpr ByteSet ValueKept = makeSet("!$'()*,;=");

std::string encodeExcept(std::string_view bytes, const ByteSet& kept)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes)
    {
        const auto byte = static_cast<std::uint8_t>(c);
        if (kept[byte])
            out += c;
        else
            (out += '%') += toHexPair(byte);
    }
    return out;
}
} // namespace

std::string toHexPair(std::uint8_t byte)
{
    constexpr char digits[] = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 0x0F]};
}

std::string percentEncode(std::string_view bytes) { return encodeExcept(bytes, Unreserved); }

std::string percentEncodeValue(std::string_view bytes) { return encodeExcept(bytes, ValueKept); }
