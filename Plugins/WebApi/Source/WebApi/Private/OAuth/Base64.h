#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Base64 with the standard alphabet and "=" padding, no line breaks.
// A negative length (what a count of 2 GiB or more becomes in 32 bits) is
// refused: the result is empty.
std::string encodeBase64(const std::uint8_t* bytes, std::int32_t length);
std::string encodeBase64(std::string_view bytes);

// Lenient: decodes up to the end, the first "=" or the first character outside
// the alphabet, whichever comes first, and ignores the rest. Two or three
// characters left over give one or two bytes; a single one gives nothing.
std::string decodeBase64(std::string_view text);
