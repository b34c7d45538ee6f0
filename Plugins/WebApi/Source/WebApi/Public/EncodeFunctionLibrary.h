#pragma once
#include "GameplayStatics.h"

class UEncodeFunctionLibrary : public UBlueprintFunctionLibrary
{
    UCLASS_BODY(UEncodeFunctionLibrary, UBlueprintFunctionLibrary)

public:
    static FString Base64Encode(const TArray<uint8>& Source);
    // The decoded bytes as 7-bit text: up to the first zero byte, "?" for each byte above 127.
    static FString Base64Decode(const FString& Source);
    // Keeps A-Z, a-z, 0-9, "-", ".", "_", "~"; "%XX" for every other byte of the UTF-8 text.
    static FString UrlEncode(const FString& Source);
};
