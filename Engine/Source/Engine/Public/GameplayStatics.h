#pragma once
#include "World.h"

class UBlueprintFunctionLibrary : public UObject
{
    UCLASS_BODY(UBlueprintFunctionLibrary, UObject)
};

class UGameplayStatics : public UBlueprintFunctionLibrary
{
    UCLASS_BODY(UGameplayStatics, UBlueprintFunctionLibrary)

public:
    // Actors of the class (subclasses included) in the context's world, in spawn order.
    static void GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass,
                                    TArray<AActor*>& OutActors);
    static void GetAllActorsWithInterface(const UObject* WorldContextObject, TSubclassOf<UInterface> Interface,
                                          TArray<AActor*>& OutActors);
    static AActor* GetActorOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass);
    // The context world's player controllers in spawn order; null past the last.
    static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
    static class APlayerCameraManager* GetPlayerCameraManager(const UObject* WorldContextObject, int32 PlayerIndex);
};
