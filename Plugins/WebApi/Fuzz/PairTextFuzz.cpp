// splitKeyValuePairs on arbitrary text: at most one pair per "&" plus one, each
// no longer than the text, and putKeyValuePair keeps the size or adds one pair.
#include "OAuth/OAuthPairMap.h"
#include "OAuth/PercentEncoding.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    OAuthPairMap map = splitKeyValuePairs(text);

    std::size_t ampersands = 0;
    for (const char c : text)
        ampersands += c == '&';
    if (size != 0 && (map.empty() || map.size() > ampersands + 1))
        std::abort();
    for (const auto& [key, value] : map)
        if (key.size() + value.size() > size)
            std::abort();

    const std::size_t before = map.size();
    const std::string key = map.empty() ? std::string(text) : map.begin()->first;
    putKeyValuePair(map, key, percentEncodeValue(key));
    if (map.size() != before + (before == 0 ? 1 : 0))
        std::abort();
    return 0;
}
