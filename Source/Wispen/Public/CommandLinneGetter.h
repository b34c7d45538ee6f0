#pragma once
#include "GameplayStatics.h"

class UCommandLinneGetter : public UBlueprintFunctionLibrary
{
    UCLASS_BODY(UCommandLinneGetter, UBlueprintFunctionLibrary)

public:
    // The value after argName on the process command line, or "invalid_token" when absent.
    static FString getCommandLineArgument(const FString argName);
};
