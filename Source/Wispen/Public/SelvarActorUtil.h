#pragma once
#include "GameplayStatics.h"
#include "World.h"

// The anchor of the game's actor lookups: its world is the world every lookup and spawn uses.
class ASelvarActorUtil : public AActor
{
    UCLASS_BODY(ASelvarActorUtil, AActor)

public:
    // The last constructed anchor (the class default object first); never cleared.
    static ASelvarActorUtil* Instance;

    ASelvarActorUtil();
    ~ASelvarActorUtil() override;
};

// The first actor of class T (subclasses included) in the context's world, or null.
template<typename T>
T* FindActorOfClass(const UObject* Context)
{
    UWorld* World = Context && IsValid(Context) ? Context->GetWorld() : nullptr;
    if (!World)
        return nullptr;
    TArray<AActor*> Actors;
    UGameplayStatics::GetAllActorsOfClass(Context, T::StaticClass(), Actors);
    return Actors.Num() > 0 ? static_cast<T*>(Actors[0]) : nullptr;
}

// A manager's lookup cache: the actor it holds, else the first actor of class T in the anchor's
// world, kept once found. A null result is not kept, and a cache whose actor is gone reads null,
// so the next use searches again.
template<typename T>
T* CachedActorOfClass(TWeakObjectPtr<T>& Cache)
{
    if (!Cache)
        Cache = FindActorOfClass<T>(ASelvarActorUtil::Instance);
    return Cache.Get();
}

// Spawns an actor of Class (T or a subclass) in the context's world, attaches it to Parent
// keeping its relative transform, and places it relative to Parent. Null when nothing spawned.
template<typename T>
T* SpawnAttachedActor(const UObject* Context, TSubclassOf<T> Class, AActor* Parent, const FVector& Location,
                      const FRotator& Rotation)
{
    UWorld* World = Context && IsValid(Context) ? Context->GetWorld() : nullptr;
    if (!World)
        return nullptr;
    UClass* ToSpawn = Class.Get();
    if (!ToSpawn || !ToSpawn->IsChildOf(T::StaticClass()))
        return nullptr;
    T* Actor = static_cast<T*>(World->SpawnActor(ToSpawn));
    if (!Actor)
        return nullptr;
    Actor->AttachToActor(Parent, FAttachmentTransformRules::KeepRelativeTransform);
    Actor->SetActorRelativeLocation(Location);
    Actor->SetActorRelativeRotation(Rotation);
    return Actor;
}
