/*
 * Runs the life of a world and its actors: spawning, beginning play, ticking each frame,
 * destroying and ending play, plus line traces against actor boxes. Loading a level spawns its
 * actors and then begins play; after that each tick handles controller input before actor ticks.
 * The tick list and the class lookup are caches over the actor list, so code that changes the list
 * must invalidate them. Once play has ended, nothing more can be spawned.
 */
#include "World.h"
#include "PlayerController.h"
#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(UWorld);

void UWorld::Register(TClassBuilder<UWorld>& B) { B.Property<&UWorld::Actors>("Actors", CPF_Transient); }

UWorld* GWorld = nullptr;

UWorld::UWorld()
{
    if (!IsTemplate())
        AddToRoot(); // every world is a root until it is destroyed
}

UWorld::~UWorld()
{
    if (GWorld == this)
        GWorld = nullptr;
}

void UWorld::BeginDestroy()
{
    EndPlay(EEndPlayReason::Quit);
    if (GWorld == this)
        GWorld = nullptr;
}

void UWorld::DestroyWorld()
{
    // Has to come before the list is emptied, since it walks the list to notify the actors. The
    // later call from BeginDestroy then does nothing.
    EndPlay(EEndPlayReason::Quit);
    for (AActor* A : Actors)
        A->MarkPendingKill();
    Actors.Empty();
    PlayerControllers.Empty();
    ActorsChanged();
    RemoveFromRoot();
    MarkPendingKill();
    if (GWorld == this)
        GWorld = nullptr;
}

AActor* UWorld::SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation,
                           const FActorSpawnParameters& Parameters)
{
    if (!Class || !Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract) || bEndedPlay)
        return nullptr;
    auto* Actor = static_cast<AActor*>(StaticConstructObject(Class, this, Parameters.Name));
    if (!Actor)
        return nullptr;
    if (Location)
        Actor->RelativeLocation = *Location;
    if (Rotation)
        Actor->RelativeRotation = *Rotation;
    Actor->PrimaryActorTick.bTickEnabled = Actor->PrimaryActorTick.bStartWithTickEnabled;
    Actors.Add(Actor);
    if (Class->IsChildOf(APlayerController::StaticClass()))
        PlayerControllers.Add(static_cast<APlayerController*>(Actor));
    ActorsChanged();
    // Before the world begins play the actor is only listed, and UWorld::BeginPlay starts it
    // later.
    if (bBegunPlay)
    {
        Actor->BeginPlay();
        ActorsChanged(); // BeginPlay may switch ticking on
    }
    return Actor;
}

bool UWorld::DestroyActor(AActor* Actor)
{
    if (!Actor || Actor->GetWorld() != this)
        return false;
    if (Actor->IsPendingKill())
        return true;
    // Marked before EndPlay runs, so a handler that destroys the same actor again returns at once.
    Actor->MarkPendingKill();
    if (Actor->bActorBegunPlay && !Actor->bActorEndedPlay)
        Actor->EndPlay(EEndPlayReason::Destroyed);
    for (AActor* Child : Actors)
        if (Child->GetAttachParentActor() == Actor)
            Child->DetachFromActor();
    Actors.Remove(Actor);
    std::erase_if(PlayerControllers, [Actor](const APlayerController* PC) { return PC == Actor; });
    ActorsChanged();
    return true;
}

void UWorld::LoadLevel(const FLevelDescription& Level)
{
    for (const FLevelActor& Placed : Level.Actors)
        if (AActor* A = SpawnActor(Placed.Class, &Placed.Location, &Placed.Rotation))
        {
            if (Placed.Setup)
                Placed.Setup(A);
        }
        else
            UE_LOG(LogEngine, Error, "Level %s: cannot place an actor of class %s", *Level.Name,
                   Placed.Class ? *Placed.Class->GetName() : "(none)");
    // Play begins only after every actor is placed, so in a world not yet playing, Setup has run
    // on each before its BeginPlay.
    BeginPlay();
}

void UWorld::BeginPlay()
{
    if (bBegunPlay)
        return;
    if (!GetFirstPlayerController())
        SpawnActor(APlayerController::StaticClass());
    // Set before the loop so that an actor spawned by a BeginPlay handler is started by
    // SpawnActor; the snapshot does not contain it.
    bBegunPlay = true;
    const TArray<AActor*> Snapshot = Actors;
    for (AActor* A : Snapshot)
        if (!A->IsPendingKill() && !A->bActorBegunPlay)
            A->BeginPlay();
    ActorsChanged();
}

// Call after changing the actor list or an actor's bCanEverTick. Switching bTickEnabled needs no
// call, because Tick reads it every frame.
void UWorld::ActorsChanged()
{
    bTickableDirty = true;
    FirstOfClass.clear();
}

AActor* UWorld::FindFirstActorOfClass(const UClass* Class) const
{
    if (!Class)
        return nullptr;
    if (auto It = FirstOfClass.find(Class); It != FirstOfClass.end())
        return It->second;
    AActor* Found = nullptr;
    for (AActor* A : Actors)
        if (!A->IsPendingKill() && A->IsA(Class))
        {
            Found = A;
            break;
        }
    // A miss is cached as null too, so repeated lookups do not rescan; the next spawn clears it.
    FirstOfClass.emplace(Class, Found);
    return Found;
}

void UWorld::Tick(float InDeltaSeconds)
{
    DeltaSeconds = InDeltaSeconds;
    ++FrameNumber;
    FrameActors.assign(PlayerControllers.begin(), PlayerControllers.end());
    for (AActor* A : FrameActors)
        if (auto* PC = static_cast<APlayerController*>(A); !PC->IsPendingKill() && PC->bActorBegunPlay)
            PC->ProcessPlayerInput(InDeltaSeconds);
    // Rebuilt after input, so an actor spawned by an input handler can already tick in this frame.
    if (bTickableDirty)
    {
        TickableActors.Empty();
        for (AActor* A : Actors)
            if (A->PrimaryActorTick.bCanEverTick)
                TickableActors.Add(A);
        bTickableDirty = false;
    }
    // Actors spawned during the frame tick from the next one; destroyed ones are skipped.
    FrameActors = TickableActors;
    for (AActor* A : FrameActors)
        if (!A->IsPendingKill() && A->bActorBegunPlay && A->PrimaryActorTick.bCanEverTick &&
            A->PrimaryActorTick.bTickEnabled)
            A->Tick(InDeltaSeconds);
    // Advanced last, so handlers see the time at which the frame started: with frames of 0.5 s,
    // the third one sees 1.0.
    TimeSeconds += InDeltaSeconds;
}

void UWorld::EndPlay(EEndPlayReason::Type Reason)
{
    if (bEndedPlay)
        return;
    // Set first, so that handlers below can neither spawn actors nor start this pass again.
    bEndedPlay = true;
    const TArray<AActor*> Snapshot = Actors;
    for (AActor* A : Snapshot)
        if (A->bActorBegunPlay && !A->bActorEndedPlay)
            A->EndPlay(Reason);
}

APlayerController* UWorld::GetFirstPlayerController() const
{
    for (APlayerController* PC : PlayerControllers)
        if (!PC->IsPendingKill())
            return PC;
    return nullptr;
}

// Finds the nearest blocking box; the channel is ignored, and on a tie the earlier actor wins.
// From X 0 to 100 against a box spanning 50 to 70, Enter is 0.5 and the impact is at X 50. A start
// inside a box hits at the start itself, as Enter stays 0.
bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                      ECollisionChannel) const
{
    OutHit = FHitResult();
    const FVector D = End - Start;
    // Above any possible Enter, which is at most 1 for a hit, so the first hit is accepted.
    float Best = 2.f;
    for (AActor* A : Actors)
    {
        if (A->IsPendingKill() || !A->bBlocksTraces)
            continue;
        // Slab test of the segment against the actor's box, as fractions of the segment.
        const FVector Lo = A->GetActorLocation() - A->CollisionExtent, Hi = A->GetActorLocation() + A->CollisionExtent;
        float Enter = 0.f, Exit = 1.f;
        bool bMiss = false;
        const float S[3] = {Start.X, Start.Y, Start.Z}, V[3] = {D.X, D.Y, D.Z}, L[3] = {Lo.X, Lo.Y, Lo.Z},
                    H[3] = {Hi.X, Hi.Y, Hi.Z};
        for (int I = 0; I < 3 && !bMiss; ++I)
        {
            // The segment runs parallel to these two faces, so dividing is avoided and only a
            // start between them can hit.
            if (std::fabs(V[I]) < 1e-12f)
            {
                bMiss = S[I] < L[I] || S[I] > H[I];
                continue;
            }
            float T0 = (L[I] - S[I]) / V[I], T1 = (H[I] - S[I]) / V[I];
            // Going in the negative direction meets the high face first: from 100 to 0 against 50
            // to 70 gives 0.5 and 0.3, swapped to enter at 0.3.
            if (T0 > T1)
                std::swap(T0, T1);
            Enter = std::max(Enter, T0);
            Exit = std::min(Exit, T1);
            bMiss = Enter > Exit;
        }
        if (!bMiss && Enter < Best)
        {
            Best = Enter;
            OutHit.bBlockingHit = true;
            OutHit.Actor = A;
            OutHit.ImpactPoint = OutHit.Location = Start + D * Enter;
        }
    }
    return OutHit.bBlockingHit;
}
