#pragma once
#include "GameplayStatics.h"

// Copies reflected property values by name. Nothing is copied unless the destination's
// class is the source's class or derives from it.
class UPropertyFunctionLibrary : public UBlueprintFunctionLibrary
{
    UCLASS_BODY(UPropertyFunctionLibrary, UBlueprintFunctionLibrary)

public:
    static void CopyObjectProperties(UObject* SourceObject, UObject* DestObject, const TArray<FString>& PropertyNames);
    static void CopyAllObjectProperties(UObject* SourceObject, UObject* DestObject);
};
