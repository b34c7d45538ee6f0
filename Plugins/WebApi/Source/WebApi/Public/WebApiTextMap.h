#pragma once
#include "CoreMinimal.h"
#include <utility>

// Text keys to text values, in the order the keys were first set. Keys compare without
// letter case; setting a present key replaces that pair in place, and the stored key takes
// the new letter case.
class FWebApiTextMap
{
public:
    using FPair = std::pair<FString, FString>;

    void Set(const FString& Key, const FString& Value);
    const FString* Find(const FString& Key) const;
    int32 Num() const { return Pairs.Num(); }
    auto begin() const { return Pairs.begin(); }
    auto end() const { return Pairs.end(); }
    bool operator==(const FWebApiTextMap&) const = default;

private:
    TArray<FPair> Pairs;
};

namespace WebApiText
{
// "%f", then trailing zeros dropped while a digit stays after the point; "-0.0" becomes "0.0".
FString FromFloat(float Value);
// As atof and atoi read text (leading blanks, then the longest number in decimal or
// exponent form; 0 when there is none); an integer out of range saturates.
float ToFloat(const FString& Text);
int32 ToInt(const FString& Text);
} // namespace WebApiText
