#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The byte as two upper-case hex digits, high nibble first.
std::string toHexPair(std::uint8_t byte);

// Keeps A-Z, a-z, 0-9, "-", ".", "_" and "~"; every other byte becomes "%XX".
std::string percentEncode(std::string_view bytes);

// As percentEncode, but also keeps "!", "$", "'", "(", ")", "*", ",", ";" and "=".
std::string percentEncodeValue(std::string_view bytes);
