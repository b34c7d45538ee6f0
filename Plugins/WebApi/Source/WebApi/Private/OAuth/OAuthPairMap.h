#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

// Orders keys byte-wise as unsigned values, a proper prefix first.
struct ByteWiseLess
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a.compare(b) < 0; }
};

// Key to value, both byte strings. Equal keys all stay, in insertion order.
using OAuthPairMap = std::multimap<std::string, std::string, ByteWiseLess>;

// Splits "key=value" at the first "="; without "=" both are empty.
// Nothing is percent-decoded.
std::pair<std::string, std::string> splitKeyValuePair(std::string_view text);

// Reads "k=v&k=v...". The first byte of a pair is never taken as a separator,
// so "&&" and a leading "&" start a key; a trailing "&" adds an empty pair.
OAuthPairMap splitKeyValuePairs(std::string_view text);

// Replaces the value of the first pair with this key, or inserts the pair.
void putKeyValuePair(OAuthPairMap& map, std::string_view key, std::string_view value);
