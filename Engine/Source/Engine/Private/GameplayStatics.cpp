/*
 * Looks up actors by class or interface, and players by index, for gameplay code. Each lookup
 * searches the world of a context object; a null context, or one without a world, gives an empty
 * array or null rather than an error.
 */
#include "GameplayStatics.h"
#include "PlayerController.h"

IMPLEMENT_CLASS(UBlueprintFunctionLibrary);
IMPLEMENT_CLASS(UGameplayStatics);

void UBlueprintFunctionLibrary::Register(TClassBuilder<UBlueprintFunctionLibrary>& B) { B.ClassFlags(CLASS_Abstract); }
void UGameplayStatics::Register(TClassBuilder<UGameplayStatics>&) {}

void UGameplayStatics::GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass,
                                           TArray<AActor*>& OutActors)
{
    // Emptied before the checks, so a call that fails does not leave an earlier call's actors in
    // the array.
    OutActors.Empty();
    UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
    UClass* Class = ActorClass.Get();
    if (!World || !Class)
        return;
    // An actor already marked for destruction can still be in the world's list, so it is skipped
    // here.
    for (AActor* A : World->GetActors())
        if (!A->IsPendingKill() && A->IsA(Class))
            OutActors.Add(A);
}

void UGameplayStatics::GetAllActorsWithInterface(const UObject* WorldContextObject, TSubclassOf<UInterface> Interface,
                                                 TArray<AActor*>& OutActors)
{
    OutActors.Empty();
    UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
    UClass* Class = Interface.Get();
    if (!World || !Class)
        return;
    // The reflected class is asked, not the C++ type, so what counts is the interfaces the class
    // reports.
    for (AActor* A : World->GetActors())
        if (!A->IsPendingKill() && A->GetClass()->ImplementsInterface(Class))
            OutActors.Add(A);
}

AActor* UGameplayStatics::GetActorOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass)
{
    UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
    return World ? World->FindFirstActorOfClass(ActorClass.Get()) : nullptr;
}

APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
    UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
    // A negative index is refused here because the countdown below starts at the index and looks
    // for zero.
    if (!World || PlayerIndex < 0)
        return nullptr;
    // The index counts live controllers only, since the decrement is skipped for a dying one. With
    // a dying controller followed by A and B, index 1 passes over the first, drops to 0 at A and
    // returns B.
    for (APlayerController* PC : World->GetPlayerControllers())
        if (!PC->IsPendingKill() && PlayerIndex-- == 0)
            return PC;
    return nullptr;
}

APlayerCameraManager* UGameplayStatics::GetPlayerCameraManager(const UObject* WorldContextObject, int32 PlayerIndex)
{
    APlayerController* PC = GetPlayerController(WorldContextObject, PlayerIndex);
    // Null until the controller's BeginPlay has spawned the manager, and again after its EndPlay.
    return PC ? PC->PlayerCameraManager : nullptr;
}
