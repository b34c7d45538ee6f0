/*
 * Checks encodeBase64 and decodeBase64 three ways: against fixed pairs, against OpenSSL's encoder
 * on random bytes, and with texts that break off at an unusable character. The decoder is expected
 * to report no error: it returns whatever the characters before the first unusable one yield. The
 * random test therefore predicts the exact number of bytes left after a cut.
 */
#include "OAuth/Base64.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

namespace
{
// The reference encoder. EVP_EncodeBlock writes a terminating zero after the text, hence the extra
// byte, and returns the length without it: 4 bytes need 4 * 2 + 1 = 9 and return 8.
std::string opensslEncode(std::string_view bytes)
{
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    out.resize(std::size_t(length));
    return out;
}

TEST(Base64, EncodesWithPadding)
{
    // The explicit length keeps the leading zero byte in the last case, whose bytes 00 FF FE also
    // reach both "/" and "+".
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const auto& [bytes, text] : cases)
    {
        EXPECT_EQ(encodeBase64(bytes), text) << text;
        EXPECT_EQ(encodeBase64(reinterpret_cast<const std::uint8_t*>(bytes.data()), std::int32_t(bytes.size())), text);
        EXPECT_EQ(decodeBase64(text), bytes) << text;
    }
}

TEST(Base64, DecodesLenientlyUpToTheFirstUnusableCharacter)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Zg==Zm8=", "f"},       // nothing after the first "=" counts
        {"Zm9v YmFy", "foo"},    // space
        {"Zm9v\r\nYmFy", "foo"}, // line break
        {"Zm9v-YmFy", "foo"},    // URL-safe alphabet is not ours
        {"Zm9v_YmFy", "foo"},
        {"Zm9vY", "foo"}, // a single left-over character gives nothing
        {"Zm9vYm", "foob"},
        {"Zm9", "fo"},
        {"Zh", "f"}, // the spare low bits are dropped
        {"Z", ""},
        {"=", ""},
        {"!Zm9v", ""},
        {"Zm9vYmFyZm9vYmFy\x80Zm9v", "foobarfoobar"},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(decodeBase64(text), bytes) << text;
}

TEST(Base64, RoundTripsAndStopsAnywhereInLongTexts)
{
    // The fixed seed gives the same byte strings and cuts in every run, so a reported length can
    // be reproduced.
    std::mt19937 random(5);
    for (std::size_t length = 0; length < 300; ++length)
    {
        std::string bytes(length, '\0');
        for (char& c : bytes)
            c = char(random());
        const std::string text = encodeBase64(bytes);
        ASSERT_EQ(text, opensslEncode(bytes)) << length;
        ASSERT_EQ(decodeBase64(text), bytes) << length;

        // Cut the unpadded text at any point and put a stop character there.
        const std::size_t unpadded = text.find('=') == std::string::npos ? text.size() : text.find('=');
        // The cut may equal unpadded, which puts the stop character right behind the last data
        // character.
        const std::size_t cut = unpadded == 0 ? 0 : random() % (unpadded + 1);
        const std::string stopped = text.substr(0, cut) + " " + text.substr(cut);
        // Each character before the cut carries 6 bits and only whole bytes come out: a cut at 5
        // gives 30 / 8 = 3 bytes, a cut at 6 gives 36 / 8 = 4.
        ASSERT_EQ(decodeBase64(stopped), bytes.substr(0, cut * 6 / 8)) << length << " cut " << cut;
    }
}

TEST(Base64, NegativeLengthIsRefused)
{
    const std::uint8_t bytes[3] = {1, 2, 3};
    EXPECT_EQ(encodeBase64(bytes, -1), "");
    EXPECT_EQ(encodeBase64(bytes, 0), "");
}
} // namespace
