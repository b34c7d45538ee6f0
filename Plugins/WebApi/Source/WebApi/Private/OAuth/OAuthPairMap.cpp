/*
 * Splits form text into a multimap of pairs and updates single entries in it, without decoding
 * anything.
 */
#include "OAuthPairMap.h"

std::pair<std::string, std::string> splitKeyValuePair(std::string_view text)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return {};
    return {std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

OAuthPairMap splitKeyValuePairs(std::string_view text)
{
    OAuthPairMap map;
    if (text.empty())
        return map;
    std::size_t start = 0;
    for (;;)
    {
        // Searching from start + 1 makes "a=1&&b=2" give the keys "a" and "&b".
        const std::size_t separator = text.find('&', start + 1);
        // For the last pair separator is npos, and substr cuts the huge count down to the end of
        // the text.
        map.insert(splitKeyValuePair(text.substr(start, separator - start)));
        if (separator == std::string_view::npos)
            return map;
        start = separator + 1;
    }
}

void putKeyValuePair(OAuthPairMap& map, std::string_view key, std::string_view value)
{
    // lower_bound finds the first of several equal keys, and otherwise the place where the new
    // pair belongs, which then serves as the insertion hint.
    const auto first = map.lower_bound(key);
    if (first != map.end() && first->first == key)
        first->second = value;
    else
        map.emplace_hint(first, std::string(key), std::string(value));
}
