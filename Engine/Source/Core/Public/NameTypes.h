#pragma once
#include "UnrealString.h"

// An interned name compared without letter case. Equal names share one index,
// so comparison and hashing are integer operations.
class FName
{
public:
    FName() = default;
    FName(const TCHAR* Name);
    FName(const FString& Name) : FName(*Name) {}

    bool IsNone() const { return Index == 0; }
    FString ToString() const;
    int32 GetComparisonIndex() const { return Index; }
    bool operator==(const FName& O) const { return Index == O.Index; }
    bool operator<(const FName& O) const { return Index < O.Index; }

private:
    int32 Index = 0; // 0 is "None"
    int32 DisplayIndex = 0;
};

#define NAME_None FName()

template<>
struct std::hash<FName>
{
    size_t operator()(const FName& N) const noexcept { return std::hash<int32>()(N.GetComparisonIndex()); }
};
