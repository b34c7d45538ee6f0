#include "NameTypes.h"
#include <cctype>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
struct FNameTable
{
    std::mutex Mutex;
    std::unordered_map<std::string, int32> ByLowerText{{"none", 0}};
    std::unordered_map<std::string, int32> ByExactText{{"None", 0}};
    std::deque<std::string> Texts{"None"}; // a deque: the texts never move, the cache points into them
    std::vector<int32> ComparisonOf{0};
};

FNameTable& Table()
{
    static FNameTable* T = new FNameTable; // lives for the process; names may be made during static destruction
    return *T;
}
} // namespace

void FName::MakeAndCache(const TCHAR* Name)
{
    const char* Text = Lookup(Name);
    UE::NameCache::GEntries[CacheSlot(Name)] = {Name, Text, Index, DisplayIndex};
}

const char* FName::Lookup(const TCHAR* Name)
{
    FNameTable& T = Table();
    std::lock_guard Lock(T.Mutex);
    std::string Exact(Name);
    if (auto It = T.ByExactText.find(Exact); It != T.ByExactText.end())
    {
        DisplayIndex = It->second;
        Index = T.ComparisonOf[static_cast<size_t>(DisplayIndex)];
        return T.Texts[static_cast<size_t>(DisplayIndex)].c_str();
    }
    std::string LowerText = Exact;
    for (char& C : LowerText)
        C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    DisplayIndex = static_cast<int32>(T.Texts.size());
    T.Texts.push_back(Exact);
    auto [It, bNew] = T.ByLowerText.emplace(LowerText, DisplayIndex);
    Index = It->second;
    T.ComparisonOf.push_back(Index);
    T.ByExactText.emplace(Exact, DisplayIndex);
    return T.Texts.back().c_str();
}

FString FName::ToString() const
{
    FNameTable& T = Table();
    std::lock_guard Lock(T.Mutex);
    return FString(T.Texts[static_cast<size_t>(DisplayIndex)]);
}
