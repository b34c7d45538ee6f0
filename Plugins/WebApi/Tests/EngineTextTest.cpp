/*
 * Checks that bytesToEngineText stops at the first zero byte and turns each byte from 0x80 up into
 * one "?", so a two-byte UTF-8 character gives two.
 */
#include "OAuth/EngineText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(EngineText, EndsAtZeroAndMasksHighBytes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"plain ASCII \x01\x7f", "plain ASCII \x01\x7f"},
        {std::string("before\0after", 12), "before"},
        {std::string("\0x", 2), ""},
        {"\xC3\xBC", "??"},
        {"a\x80z\xFF", "a?z?"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(bytesToEngineText(bytes), text);
}
} // namespace
