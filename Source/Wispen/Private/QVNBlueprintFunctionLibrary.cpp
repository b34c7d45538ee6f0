/*
 * Gives Blueprints on-screen debug messages and lookups of the single manager and data publisher
 * actors. The three message functions differ only in prefix and colour and all go through Show.
 * The lookups all go through FindManager, which searches from ASelvarActorUtil::Instance and
 * reports the outcome both as the returned pointer and as an EFindResult value. Nothing is cached
 * here, so each call searches again.
 */
#include "QVNBlueprintFunctionLibrary.h"
#include "ClassBuilder.h"
#include "Engine.h"
#include "HmdDataPublisher.h"
#include "SelvarActorUtil.h"
#include "WispenGameManager.h"
#include "WispenNetworkManager.h"
#include "WispenStateManager.h"

IMPLEMENT_CLASS(UQVNBlueprintFunctionLibrary);
void UQVNBlueprintFunctionLibrary::Register(TClassBuilder<UQVNBlueprintFunctionLibrary>& B)
{
    using L = UQVNBlueprintFunctionLibrary;
    // FUNC_HasOutParms marks the lookups because FindResults is a non-const reference that they
    // write. The quoted names label the parameters in declaration order.
    B.Function<&L::Display>("Display", {"text"})
        .Function<&L::DisplayWarn>("DisplayWarn", {"text"})
        .Function<&L::DisplayError>("DisplayError", {"text"})
        .Function<&L::GetGameManager>("GetGameManager", {"FindResults"},
                                      FUNC_BlueprintCallable | FUNC_Public | FUNC_HasOutParms)
        .Function<&L::GetStateManager>("GetStateManager", {"FindResults"},
                                       FUNC_BlueprintCallable | FUNC_Public | FUNC_HasOutParms)
        .Function<&L::GetNetworkManager>("GetNetworkManager", {"FindResults"},
                                         FUNC_BlueprintCallable | FUNC_Public | FUNC_HasOutParms)
        .Function<&L::GetHmdDataPublisher>("GetHmdDataPublisher", {"FindResults"},
                                           FUNC_BlueprintCallable | FUNC_Public | FUNC_HasOutParms)
        .Function<&L::GetFoveDataPublisher>("GetFoveDataPublisher", {"FindResults"},
                                            FUNC_BlueprintCallable | FUNC_Public | FUNC_HasOutParms);
}

namespace
{
void Show(const char* Prefix, const FString& Text, const FColor& Color)
{
    // Without an engine object the message is dropped. Key -1 adds a new line on each call instead
    // of replacing an earlier one, and the line stays for 20 seconds.
    if (GEngine)
        GEngine->AddOnScreenDebugMessage(-1, 20.0f, Color, FString(Prefix) + Text, true, FVector2D(1, 1));
}

template<typename T>
T* FindManager(TEnumAsByte<EFindResult::Type>& FindResults)
{
    // The anchor actor is the starting point of the search, so the result depends on which anchor
    // is current at the time of the call.
    T* Found = FindActorOfClass<T>(ASelvarActorUtil::Instance);
    // FindResults is written on both outcomes, so a Blueprint can branch on it without testing the
    // pointer: a null Found gives NotFound.
    FindResults = Found ? EFindResult::Found : EFindResult::NotFound;
    return Found;
}
} // namespace

void UQVNBlueprintFunctionLibrary::Display(FString text) { Show("[INFO] ", text, FColor(0, 255, 0, 255)); }
void UQVNBlueprintFunctionLibrary::DisplayWarn(FString text) { Show("[WARN] ", text, FColor(255, 255, 0, 255)); }
void UQVNBlueprintFunctionLibrary::DisplayError(FString text) { Show("[ERROR] ", text, FColor(255, 0, 0, 255)); }

AWispenGameManager* UQVNBlueprintFunctionLibrary::GetGameManager(TEnumAsByte<EFindResult::Type>& FindResults)
{
    return FindManager<AWispenGameManager>(FindResults);
}
AWispenStateManager* UQVNBlueprintFunctionLibrary::GetStateManager(TEnumAsByte<EFindResult::Type>& FindResults)
{
    return FindManager<AWispenStateManager>(FindResults);
}
AWispenNetworkManager* UQVNBlueprintFunctionLibrary::GetNetworkManager(TEnumAsByte<EFindResult::Type>& FindResults)
{
    return FindManager<AWispenNetworkManager>(FindResults);
}
AHmdDataPublisher* UQVNBlueprintFunctionLibrary::GetHmdDataPublisher(TEnumAsByte<EFindResult::Type>& FindResults)
{
    return FindManager<AHmdDataPublisher>(FindResults);
}
AFoveDataPublisher* UQVNBlueprintFunctionLibrary::GetFoveDataPublisher(TEnumAsByte<EFindResult::Type>& FindResults)
{
    return FindManager<AFoveDataPublisher>(FindResults);
}
