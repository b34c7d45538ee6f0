#pragma once
#include "UObjectGlobals.h"

namespace EEndPlayReason
{
enum Type : uint8
{
    Destroyed,
    LevelTransition,
    EndPlayInEditor,
    RemovedFromWorld,
    Quit,
};
}

enum class ETeleportType : uint8
{
    None,
    TeleportPhysics
};
enum class EAttachmentRule : uint8
{
    KeepRelative,
    KeepWorld,
    SnapToTarget
};

struct FAttachmentTransformRules
{
    EAttachmentRule LocationRule;
    EAttachmentRule RotationRule;
    EAttachmentRule ScaleRule;
    bool bWeldSimulatedBodies;

    FAttachmentTransformRules(EAttachmentRule Rule, bool bInWeld)
        : LocationRule(Rule), RotationRule(Rule), ScaleRule(Rule), bWeldSimulatedBodies(bInWeld)
    {}
    static const FAttachmentTransformRules KeepRelativeTransform;
    static const FAttachmentTransformRules KeepWorldTransform;
    static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
};

// Trace channels; every blocking actor blocks every channel here.
enum ECollisionChannel : uint8
{
    ECC_WorldStatic = 0,
    ECC_WorldDynamic = 1,
    ECC_Pawn = 2,
    ECC_Visibility = 3,
    ECC_Camera = 4,
    ECC_PhysicsBody = 5,
};

struct FHitResult
{
    bool bBlockingHit = false;
    FVector Location;
    FVector ImpactPoint;
    class AActor* Actor = nullptr;
};

struct FActorTickFunction
{
    bool bCanEverTick = false;
    bool bStartWithTickEnabled = true;
    bool bTickEnabled = true;
};

class APlayerController;
class UInputComponent;

// An object placed in or spawned into a world. Its transform is kept relative to its parent
// when attached, else in world space.
class AActor : public UObject
{
    UCLASS_BODY(AActor, UObject)

public:
    AActor();
    ~AActor() override;

    FActorTickFunction PrimaryActorTick;

    virtual void BeginPlay();
    virtual void Tick(float DeltaSeconds);
    virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
    bool Destroy();
    void K2_DestroyActor() { Destroy(); }

    UWorld* GetWorld() const override;
    bool HasActorBegunPlay() const { return bActorBegunPlay; }
    bool IsActorBeingDestroyed() const { return IsPendingKill(); }
    void SetActorTickEnabled(bool bEnabled) { PrimaryActorTick.bTickEnabled = bEnabled; }
    bool IsActorTickEnabled() const { return PrimaryActorTick.bTickEnabled; }

    FTransform GetActorTransform() const;
    FVector GetActorLocation() const { return GetActorTransform().Translation; }
    FRotator GetActorRotation() const;
    FVector GetActorScale3D() const { return GetActorTransform().Scale3D; }
    FVector GetActorForwardVector() const { return GetActorTransform().Rotation.RotateVector({1, 0, 0}); }
    bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    bool SetActorRotation(const FRotator& NewRotation, ETeleportType Teleport = ETeleportType::None);
    void SetActorScale3D(const FVector& NewScale);
    void SetActorRelativeLocation(const FVector& NewRelativeLocation, bool bSweep = false,
                                  FHitResult* OutSweepHitResult = nullptr,
                                  ETeleportType Teleport = ETeleportType::None);
    void SetActorRelativeRotation(const FRotator& NewRelativeRotation, bool bSweep = false,
                                  FHitResult* OutSweepHitResult = nullptr,
                                  ETeleportType Teleport = ETeleportType::None);
    FVector GetRelativeLocation() const { return RelativeLocation; }
    FRotator GetRelativeRotation() const { return RelativeRotation; }

    void AttachToActor(AActor* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
    void DetachFromActor();
    AActor* GetAttachParentActor() const { return AttachParent.Get(); }
    void GetAttachedActors(TArray<AActor*>& OutActors) const;

    // Puts the actor's own input component (made on first use) on top of the controller's
    // input stack, above the pawn's. DisableInput takes it off again; null means every
    // controller. Ending play takes it off too.
    virtual void EnableInput(APlayerController* PlayerController);
    virtual void DisableInput(APlayerController* PlayerController);
    UInputComponent* InputComponent = nullptr; // reflected: the actor keeps it

    // Line traces hit the box of this half-size around the actor's location (axis-aligned).
    bool bBlocksTraces = false;
    FVector CollisionExtent{50, 50, 50};

private:
    friend class UWorld;
    FVector RelativeLocation;
    FRotator RelativeRotation;
    FVector RelativeScale = FVector::OneVector();
    TWeakObjectPtr<AActor> AttachParent;
    bool bActorBegunPlay = false;
    bool bActorEndedPlay = false;
};
