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

// A name compared without letter case: an interned base text and a number. "Foo_12" is the
// base "Foo" with the number 12, so the names of objects ("Class_N") share their class's base
// and intern nothing of their own. A number is split off a text only as it would be written
// back: digits after a final "_", no leading zero, a non-empty base. Equal names share one base
// index, so comparison and hashing are integer operations.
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
    // Base with the number N (0 to MaxNumber), written "Base_N" (a base with a number of its own
    // keeps it: "Ghost_2" and 5 give "Ghost_2_5").
    FName(const FName& Base, int32 N) : FName(Base.Number == 0 ? Base : Whole(Base)) { Number = N + 1; }
    static constexpr int32 MaxNumber = 0x7FFFFFFE;

    bool IsNone() const { return Index == 0 && Number == 0; }
    FString ToString() const;
    int32 GetComparisonIndex() const { return Index; }
    int32 GetNumber() const { return Number - 1; } // -1: none
    bool operator==(const FName& O) const { return Index == O.Index && Number == O.Number; }
    bool operator<(const FName& O) const { return Index != O.Index ? Index < O.Index : Number < O.Number; }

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
    const char* Intern(const char* Text, size_t Length); // sets the base indices; the table's copy
    static FName Whole(const FName& Name);               // its whole text as a base, without a number
    int32 Index = 0;                                     // of the base; 0 is "None"
    int32 DisplayIndex = 0;
    int32 Number = 0; // N + 1; 0: no number
};

#define NAME_None FName()

template<>
struct std::hash<FName>
{
    size_t operator()(const FName& N) const noexcept
    {
        return std::hash<uint64>()(static_cast<uint64>(static_cast<uint32>(N.GetComparisonIndex())) << 32 |
                                   static_cast<uint32>(N.GetNumber() + 1));
    }
};
