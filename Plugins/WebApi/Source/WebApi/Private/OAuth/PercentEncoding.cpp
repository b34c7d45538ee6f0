#include "PercentEncoding.h"

#include <array>
#include <cstring>

namespace
{
constexpr char HexDigits[] = "0123456789ABCDEF";

// What one input byte becomes: up to three output bytes, and their count in the fourth.
// Every byte is written as four bytes and the output advances by the count, so the loop
// has no branch on the input.
using Replacement = std::array<char, 4>;
using EncodeTable = std::array<Replacement, 256>;

constexpr bool isUnreserved(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

constexpr EncodeTable makeTable(std::string_view alsoKept)
{
    EncodeTable table{};
    for (int c = 0; c < 256; ++c)
    {
        bool kept = isUnreserved(c);
        for (const char k : alsoKept)
            kept |= static_cast<unsigned char>(k) == c;
        if (kept)
            table[c] = {static_cast<char>(c), 0, 0, 1};
        else
            table[c] = {'%', HexDigits[c >> 4], HexDigits[c & 0x0F], 3};
    }
    return table;
}

constexpr EncodeTable Unreserved = makeTable("");
constexpr EncodeTable ValueKept = makeTable("!$'()*,;=");

std::string encodeWith(std::string_view bytes, const EncodeTable& table)
{
    // Three bytes out per byte in at most, plus one for the last four-byte store.
    std::string out(bytes.size() * 3 + 1, '\0');
    char* write = out.data();
    for (const char c : bytes)
    {
        const Replacement& r = table[static_cast<std::uint8_t>(c)];
        std::memcpy(write, r.data(), 4);
        write += r[3];
    }
    out.resize(static_cast<std::size_t>(write - out.data()));
    return out;
}
} // namespace

std::string toHexPair(std::uint8_t byte) { return {HexDigits[byte >> 4], HexDigits[byte & 0x0F]}; }

std::string percentEncode(std::string_view bytes) { return encodeWith(bytes, Unreserved); }

std::string percentEncodeValue(std::string_view bytes) { return encodeWith(bytes, ValueKept); }
