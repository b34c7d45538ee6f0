/*
 * Checks the two percent encodings, byte by byte and on whole texts. The full form keeps letters,
 * digits and "-._~"; the value form also keeps "!$'()*,;=". Both turn the remaining bytes into '%'
 * and two upper-case hex digits, so a '%' already in the text becomes %25.
 */
#include "OAuth/PercentEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(PercentEncoding, BothForms)
{
    struct Case
    {
        std::string bytes;
        const char* full;
        const char* value;
    };
    // Multi-byte characters are encoded per byte: C3 BC gives %C3%BC. The text with the zero byte
    // needs its explicit length, or it would end before its first byte.
    const Case cases[] = {
        {"", "", ""},
        {"AZaz09-._~", "AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b", "a%20b"},
        {"\xC3\xBC", "%C3%BC", "%C3%BC"},
        {"k=v,w", "k%3Dv%2Cw", "k=v,w"},
        {"!$'()*;", "%21%24%27%28%29%2A%3B", "!$'()*;"},
        {"&+", "%26%2B", "%26%2B"},
        {":/?#[]@%", "%3A%2F%3F%23%5B%5D%40%25", "%3A%2F%3F%23%5B%5D%40%25"},
        {std::string("\0\x1f\x7f\xff", 4), "%00%1F%7F%FF", "%00%1F%7F%FF"},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(percentEncode(c.bytes), c.full) << c.bytes;
        EXPECT_EQ(percentEncodeValue(c.bytes), c.value) << c.bytes;
    }
}

TEST(PercentEncoding, EveryByteIsKeptOrATriple)
{
    const std::string unreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    const std::string valueAlsoKeeps = "!$'()*,;=";
    for (int byte = 0; byte < 256; ++byte)
    {
        const std::string one(1, char(byte));
        const std::string triple = "%" + toHexPair(std::uint8_t(byte));
        // std::string::find does not match the terminating zero, so byte 0 counts as not kept and
        // its triple %00 is expected.
        const bool keptFull = unreserved.find(char(byte)) != std::string::npos;
        const bool keptValue = keptFull || valueAlsoKeeps.find(char(byte)) != std::string::npos;
        EXPECT_EQ(percentEncode(one), keptFull ? one : triple) << byte;
        EXPECT_EQ(percentEncodeValue(one), keptValue ? one : triple) << byte;
    }
}

TEST(PercentEncoding, HexPairIsUpperCaseHighNibbleFirst)
{
    const std::pair<std::uint8_t, const char*> cases[] = {
        {0x00, "00"}, {0x0F, "0F"}, {0xA0, "A0"}, {0xBC, "BC"}, {0xFF, "FF"}};
    for (const auto& [byte, pair] : cases)
        EXPECT_EQ(toHexPair(byte), pair);
}
} // namespace
