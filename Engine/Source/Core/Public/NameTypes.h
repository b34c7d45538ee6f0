#pragma once
#include "UnrealString.h"

namespace UE::NameCache
{
struct FEntry
{
    const char* Key = nullptr;
    const char* Text = nullptr;
    int32 Index = 0;
    int32 DisplayIndex = 0;
};
constexpr size_t Size = 256;
inline thread_local FEntry GEntries[Size] = {};
} // namespace UE::NameCache

// An interned name compared without letter case. Equal names share one index,
// so comparison and hashing are integer operations.
class FName
{
public:
    FName() = default;
    // Names made again and again from the same text (a call by name, an event's name) come from
    // a per-thread cache keyed by the text's address and confirmed by comparing the text: no lock.
    FName(const TCHAR* Name)
    {
        if (!Name || !*Name)
            return;
        const FCacheEntry& Cached = UE::NameCache::GEntries[CacheSlot(Name)];
        if (Cached.Key == Name && SameText(Cached.Text, Name))
        {
            Index = Cached.Index;
            DisplayIndex = Cached.DisplayIndex;
            return;
        }
        MakeAndCache(Name);
    }
    FName(const FString& Name) : FName(*Name) {}

    bool IsNone() const { return Index == 0; }
    FString ToString() const;
    int32 GetComparisonIndex() const { return Index; }
    bool operator==(const FName& O) const { return Index == O.Index; }
    bool operator<(const FName& O) const { return Index < O.Index; }

private:
    using FCacheEntry = UE::NameCache::FEntry;
    static constexpr size_t CacheSize = UE::NameCache::Size;
    static size_t CacheSlot(const TCHAR* Name)
    {
        const auto Address = reinterpret_cast<uintptr_t>(Name);
        return (Address ^ (Address >> 8) ^ (Address >> 16)) & (CacheSize - 1);
    }
    static bool SameText(const char* A, const char* B)
    {
        for (;; ++A, ++B)
        {
            if (*A != *B)
                return false;
            if (!*A)
                return true;
        }
    }
    void MakeAndCache(const TCHAR* Name);
    const char* Lookup(const TCHAR* Name); // the table's copy of the exact text
    int32 Index = 0;                       // 0 is "None"
    int32 DisplayIndex = 0;
};

#define NAME_None FName()

template<>
struct std::hash<FName>
{
    size_t operator()(const FName& N) const noexcept { return std::hash<int32>()(N.GetComparisonIndex()); }
};
