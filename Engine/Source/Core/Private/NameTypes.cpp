#include "NameTypes.h"
#include <cctype>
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
    std::vector<std::string> Texts{"None"};
    std::vector<int32> ComparisonOf{0};
};

FNameTable& Table()
{
    static FNameTable* T = new FNameTable; // lives for the process; names may be made during static destruction
    return *T;
}
} // namespace

FName::FName(const TCHAR* Name)
{
    if (!Name || !*Name)
        return;
    FNameTable& T = Table();
    std::lock_guard Lock(T.Mutex);
    std::string Exact(Name);
    if (auto It = T.ByExactText.find(Exact); It != T.ByExactText.end())
    {
        DisplayIndex = It->second;
        Index = T.ComparisonOf[static_cast<size_t>(DisplayIndex)];
        return;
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
}

FString FName::ToString() const
{
    FNameTable& T = Table();
    std::lock_guard Lock(T.Mutex);
    return FString(T.Texts[static_cast<size_t>(DisplayIndex)]);
}
