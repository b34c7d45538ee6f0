/*
 * Offers content static functions that need no library instance: three take a notice text, and
 * five look up one actor type each. A lookup has two results, the returned pointer and the find
 * result handed back through its reference parameter.
 */
#pragma once
#include "GameplayStatics.h"
#include "WispenTypes.h"

// Forward declarations are enough for pointer returns; code that uses a returned actor's members
// must include that class's header.
class AWispenGameManager;
class AWispenStateManager;
class AWispenNetworkManager;
class AHmdDataPublisher;
class AFoveDataPublisher;

// What content uses to find the managers and to write on-screen notices.
class UQVNBlueprintFunctionLibrary : public UBlueprintFunctionLibrary
{
    UCLASS_BODY(UQVNBlueprintFunctionLibrary, UBlueprintFunctionLibrary)

public:
    static void Display(FString text);
    static void DisplayWarn(FString text);
    static void DisplayError(FString text);

    static AWispenGameManager* GetGameManager(TEnumAsByte<EFindResult::Type>& FindResults);
    static AWispenStateManager* GetStateManager(TEnumAsByte<EFindResult::Type>& FindResults);
    static AWispenNetworkManager* GetNetworkManager(TEnumAsByte<EFindResult::Type>& FindResults);
    static AHmdDataPublisher* GetHmdDataPublisher(TEnumAsByte<EFindResult::Type>& FindResults);
    static AFoveDataPublisher* GetFoveDataPublisher(TEnumAsByte<EFindResult::Type>& FindResults);
};
