/*
 * Checks how a text of key=value pairs is split into a map sorted by key, and how pairs are then
 * replaced or added. The tests compare the pairs in iteration order, so the place of a pair and
 * its duplicates count as much as its contents.
 */
#include "OAuth/OAuthPairMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs listed(const OAuthPairMap& map) { return Pairs(map.begin(), map.end()); }

TEST(OAuthPairMap, SplitsPairTexts)
{
    // A key runs to the next '=' and its value to the next '&', so "a=1&&b=2" gives the key "&b".
    // A rest without '=', as in "abc" or after "a=1&", gives one empty pair; an empty text gives
    // none.
    const std::pair<std::string, Pairs> cases[] = {
        {"", {}},
        {"a=1", {{"a", "1"}}},
        {"a=b=c", {{"a", "b=c"}}},
        {"a=&=v", {{"", "v"}, {"a", ""}}},
        {"b=2&a=1", {{"a", "1"}, {"b", "2"}}},
        {"k=2&k=1&k=3", {{"k", "2"}, {"k", "1"}, {"k", "3"}}},
        {"a=1&&b=2", {{"&b", "2"}, {"a", "1"}}},
        {"&a=1", {{"&a", "1"}}},
        {"a=1&", {{"", ""}, {"a", "1"}}},
        {"abc", {{"", ""}}},
        {"&", {{"", ""}}},
        {"q=a%20b", {{"q", "a%20b"}}},
        // Unsigned byte order, a proper prefix first.
        {"\xC3\xBC=1&z=2&ab=3&a=4", {{"a", "4"}, {"ab", "3"}, {"z", "2"}, {"\xC3\xBC", "1"}}},
    };
    for (const auto& [text, pairs] : cases)
        EXPECT_EQ(listed(splitKeyValuePairs(text)), pairs) << text;
}

TEST(OAuthPairMap, PutReplacesOnlyTheFirstEqualKey)
{
    OAuthPairMap map = splitKeyValuePairs("k=1&m=0&k=2");
    putKeyValuePair(map, "k", "3");
    putKeyValuePair(map, "a", "new");
    putKeyValuePair(map, "z", "last");
    EXPECT_EQ(listed(map), (Pairs{{"a", "new"}, {"k", "3"}, {"k", "2"}, {"m", "0"}, {"z", "last"}}));

    OAuthPairMap empty;
    putKeyValuePair(empty, "", "");
    EXPECT_EQ(listed(empty), (Pairs{{"", ""}}));
}

TEST(OAuthPairMap, EqualKeysKeepInsertionOrder)
{
    OAuthPairMap map;
    for (const char* value : {"3", "1", "2"})
        map.emplace("k", value);
    // Added last but listed first: insertion order counts among equal keys only.
    map.emplace("j", "0");
    EXPECT_EQ(listed(map), (Pairs{{"j", "0"}, {"k", "3"}, {"k", "1"}, {"k", "2"}}));
}
} // namespace
