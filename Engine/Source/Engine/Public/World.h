#pragma once
#include "Actor.h"
#include <functional>
#include <unordered_map>

class APlayerController;

struct FActorSpawnParameters
{
    FName Name;
    AActor* Owner = nullptr;
};

// An actor of a level: its class (native or content), where it stands, and set-up run before play.
struct FLevelActor
{
    UClass* Class = nullptr;
    FVector Location;
    FRotator Rotation;
    std::function<void(AActor*)> Setup;
};

struct FLevelDescription
{
    FString Name;
    TArray<FLevelActor> Actors;
};

// The one world of the process: actors in spawn order, play, frames and time.
class UWorld : public UObject
{
    UCLASS_BODY(UWorld, UObject)

public:
    UWorld();
    ~UWorld() override;
    void BeginDestroy() override; // ends play if the world is collected while playing

    UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

    // Spawns with the engine's default parameters; null when the class cannot be spawned.
    AActor* SpawnActor(UClass* Class, const FVector* Location = nullptr, const FRotator* Rotation = nullptr,
                       const FActorSpawnParameters& Parameters = FActorSpawnParameters());
    template<typename T>
    T* SpawnActor(UClass* Class, const FVector* Location = nullptr, const FRotator* Rotation = nullptr,
                  const FActorSpawnParameters& Parameters = FActorSpawnParameters())
    {
        return Class && Class->IsChildOf(T::StaticClass())
                   ? static_cast<T*>(SpawnActor(Class, Location, Rotation, Parameters))
                   : nullptr;
    }
    template<typename T>
    T* SpawnActor(const FActorSpawnParameters& Parameters = FActorSpawnParameters())
    {
        return SpawnActor<T>(T::StaticClass(), nullptr, nullptr, Parameters);
    }
    bool DestroyActor(AActor* Actor);

    // Places a level's actors, then begins play.
    void LoadLevel(const FLevelDescription& Level);
    void BeginPlay();
    bool HasBegunPlay() const { return bBegunPlay; }
    // One frame: the player controllers' input, then every ticking actor once, in spawn
    // order, with the frame time.
    void Tick(float DeltaSeconds);
    // Ends play for every actor (the level closes).
    void EndPlay(EEndPlayReason::Type Reason = EEndPlayReason::Quit);
    // Ends play, marks the world and its actors for destruction and takes the world out of the
    // collector's roots: the next collection frees them.
    void DestroyWorld();

    float GetTimeSeconds() const { return TimeSeconds; }
    float GetDeltaSeconds() const { return DeltaSeconds; }
    uint64 GetFrameNumber() const { return FrameNumber; }
    const TArray<AActor*>& GetActors() const { return Actors; } // live actors in spawn order
    // The first blocking actor on the segment from Start to End.
    bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                  ECollisionChannel TraceChannel) const;
    APlayerController* GetFirstPlayerController() const; // spawned when play begins
    const TArray<APlayerController*>& GetPlayerControllers() const { return PlayerControllers; } // spawn order
    // The first live actor of the class (subclasses included) in spawn order, or null. Answers
    // from a cache that spawning and destroying clear, so repeated lookups cost a map probe.
    AActor* FindFirstActorOfClass(const UClass* Class) const;

private:
    void ActorsChanged(); // after a spawn, a destruction, or an actor beginning play

    TArray<AActor*> Actors; // reflected: the world keeps its live actors
    // What a frame walks: the player controllers, and the actors that can tick, both in spawn
    // order, rebuilt when the actors change instead of casting every actor each frame.
    TArray<APlayerController*> PlayerControllers;
    TArray<AActor*> TickableActors;
    bool bTickableDirty = true;
    TArray<AActor*> FrameActors; // this frame's copy, reused from frame to frame
    mutable std::unordered_map<const UClass*, AActor*> FirstOfClass;
    bool bBegunPlay = false;
    bool bEndedPlay = false;
    float TimeSeconds = 0;
    float DeltaSeconds = 0;
    uint64 FrameNumber = 0;
};

// The world that the engine loop runs, or null.
extern UWorld* GWorld;
