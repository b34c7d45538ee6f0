#pragma once
#include "UnrealString.h"

// Display text. Here a plain wrapper: the game shows no localised texts.
class FText
{
public:
    FText() = default;
    static FText FromString(const FString& S)
    {
        FText T;
        T.Str = S;
        return T;
    }
    static FText AsNumber(int64 Value) { return FromString(FString::FromInt(Value)); }
    const FString& ToString() const { return Str; }
    bool IsEmpty() const { return Str.IsEmpty(); }
    bool EqualTo(const FText& O) const { return Str == O.Str; }

private:
    FString Str;
};
