#include "NameTypes.h"
#include <cctype>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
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

// "Foo_12" -> ("Foo", 12 + 1); texts without such a number -> (text, 0).
std::pair<std::string_view, int32> SplitNumber(std::string_view Text)
{
    size_t Digits = 0;
    while (Digits < Text.size() && std::isdigit(static_cast<unsigned char>(Text[Text.size() - 1 - Digits])))
        ++Digits;
    const size_t Underscore = Text.size() - Digits - 1;
    if (Digits == 0 || Digits > 10 || Digits + 1 >= Text.size() || Text[Underscore] != '_' ||
        (Digits > 1 && Text[Underscore + 1] == '0'))
        return {Text, 0};
    int64 N = 0;
    for (const char C : Text.substr(Underscore + 1))
        N = N * 10 + (C - '0');
    if (N > FName::MaxNumber)
        return {Text, 0};
    return {Text.substr(0, Underscore), static_cast<int32>(N + 1)};
}
} // namespace

void FName::MakeAndCache(const TCHAR* Name)
{
    const auto [Base, SplitOff] = SplitNumber(Name);
    const char* Text = Intern(Base.data(), Base.size());
    Number = SplitOff;
    // The cache confirms a hit by comparing the whole text with the table's copy, so only names
    // without a number (the texts code and content use again and again) are cached.
    if (Number == 0)
        UE::NameCache::GEntries[CacheSlot(Name)] = {Name, Text, Index, DisplayIndex};
}

FName FName::Whole(const FName& Name)
{
    const std::string Text = Name.ToString().ToStdString();
    FName Out;
    Out.Intern(Text.data(), Text.size());
    return Out;
}

const char* FName::Intern(const char* Text, size_t Length)
{
    FNameTable& T = Table();
    std::lock_guard Lock(T.Mutex);
    std::string Exact(Text, Length);
    if (auto It = T.ByExactText.find(Exact); It != T.ByExactText.end())
        DisplayIndex = It->second;
    else
    {
        std::string LowerText = Exact;
        for (char& C : LowerText)
            C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
        DisplayIndex = static_cast<int32>(T.Texts.size());
        T.Texts.push_back(Exact);
        T.ComparisonOf.push_back(T.ByLowerText.emplace(LowerText, DisplayIndex).first->second);
        T.ByExactText.emplace(Exact, DisplayIndex);
    }
    Index = T.ComparisonOf[static_cast<size_t>(DisplayIndex)];
    return T.Texts[static_cast<size_t>(DisplayIndex)].c_str();
}

FString FName::ToString() const
{
    FNameTable& T = Table();
    std::unique_lock Lock(T.Mutex);
    FString Text(T.Texts[static_cast<size_t>(DisplayIndex)]);
    Lock.unlock();
    return Number == 0 ? Text : Text + "_" + FString::FromInt(GetNumber());
}
