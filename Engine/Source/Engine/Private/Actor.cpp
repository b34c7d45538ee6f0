/*
 * Implements an actor's play state, its placement and its input. Location, rotation and scale are
 * stored relative to the attach parent, or to the world when there is none; world values are
 * composed on demand up the chain of parents, and the world-space setters convert back. The link
 * is held by the child alone, so finding an actor's children means searching the world. Input goes
 * through a component made on demand and pushed onto a player controller's stack.
 */
#include "Actor.h"
#include "PlayerController.h"
#include "World.h"

IMPLEMENT_CLASS(AActor);

void AActor::Register(TClassBuilder<AActor>& B)
{
    B.Property<&AActor::InputComponent>("InputComponent", CPF_Transient)
        .Function<&AActor::K2_DestroyActor>("K2_DestroyActor", {}, FUNC_BlueprintCallable | FUNC_Public);
}

const FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(EAttachmentRule::SnapToTarget,
                                                                                         false);

AActor::AActor() = default;
AActor::~AActor() = default;

void AActor::BeginPlay() { bActorBegunPlay = true; }
void AActor::Tick(float) {}
void AActor::EndPlay(const EEndPlayReason::Type)
{
    // Null stands for every player controller in the world, so none of their stacks keeps this
    // actor's component after play has ended.
    DisableInput(nullptr);
    bActorEndedPlay = true;
}

bool AActor::Destroy()
{
    UWorld* W = GetWorld();
    return W ? W->DestroyActor(this) : false;
}

// A template reports no world, so Destroy returns false for it and GetAttachedActors finds
// nothing.
UWorld* AActor::GetWorld() const { return IsTemplate() ? nullptr : UObject::GetWorld(); }

FTransform AActor::GetActorTransform() const
{
    const FTransform Relative(RelativeRotation.Quaternion(), RelativeLocation, RelativeScale);
    // The child's transform comes first and the parent's is applied to it, recursively up to the
    // root. With an unrotated, unscaled parent at (100, 0, 0), a relative location of (10, 0, 0)
    // gives (110, 0, 0).
    if (AActor* Parent = AttachParent.Get())
        return Relative * Parent->GetActorTransform();
    return Relative;
}

FRotator AActor::GetActorRotation() const
{
    // Without a parent the stored angles are returned untouched; a trip through a quaternion could
    // give back different angles for the same rotation.
    return AttachParent.Get() ? GetActorTransform().Rotation.Rotator() : RelativeRotation;
}

// Takes a world location: under an unrotated, unscaled parent at (100, 0, 0), asking for (110, 0,
// 0) stores (10, 0, 0). The sweep, hit and teleport arguments are unused, and the result is always
// true.
bool AActor::SetActorLocation(const FVector& NewLocation, bool, FHitResult*, ETeleportType)
{
    if (AActor* Parent = AttachParent.Get())
        RelativeLocation =
            FTransform(FQuat(), NewLocation).GetRelativeTransform(Parent->GetActorTransform()).Translation;
    else
        RelativeLocation = NewLocation;
    return true;
}

bool AActor::SetActorRotation(const FRotator& NewRotation, ETeleportType)
{
    // Solves Parent * Relative = NewRotation for Relative. Quaternion products depend on order, so
    // the inverse has to stay on the left.
    if (AActor* Parent = AttachParent.Get())
        RelativeRotation = (Parent->GetActorTransform().Rotation.Inverse() * NewRotation.Quaternion()).Rotator();
    else
        RelativeRotation = NewRotation;
    return true;
}

void AActor::SetActorScale3D(const FVector& NewScale)
{
    if (AActor* Parent = AttachParent.Get())
        RelativeScale = NewScale / Parent->GetActorScale3D();
    else
        RelativeScale = NewScale;
}

void AActor::SetActorRelativeLocation(const FVector& NewRelativeLocation, bool, FHitResult*, ETeleportType)
{
    RelativeLocation = NewRelativeLocation;
}

void AActor::SetActorRelativeRotation(const FRotator& NewRelativeRotation, bool, FHitResult*, ETeleportType)
{
    RelativeRotation = NewRelativeRotation;
}

void AActor::AttachToActor(AActor* Parent, const FAttachmentTransformRules& Rules, FName)
{
    if (!Parent || Parent == this)
        return;
    // Must be read before AttachParent changes, since the stored values would afterwards be taken
    // as relative to the new parent.
    const FTransform World = GetActorTransform();
    AttachParent = Parent;
    const FTransform ParentWorld = Parent->GetActorTransform();
    const FTransform Relative = World.GetRelativeTransform(ParentWorld);
    auto Pick = [](EAttachmentRule Rule, auto Keep, auto FromWorld, auto Snap) {
        return Rule == EAttachmentRule::KeepRelative ? Keep : Rule == EAttachmentRule::KeepWorld ? FromWorld : Snap;
    };
    RelativeLocation = Pick(Rules.LocationRule, RelativeLocation, Relative.Translation, FVector());
    if (Rules.RotationRule != EAttachmentRule::KeepRelative)
        RelativeRotation = Rules.RotationRule == EAttachmentRule::KeepWorld ? Relative.Rotation.Rotator() : FRotator();
    // Snapping leaves the relative scale as it was, just like KeepRelative; only KeepWorld
    // recomputes it.
    RelativeScale = Pick(Rules.ScaleRule, RelativeScale, Relative.Scale3D, RelativeScale);
}

void AActor::DetachFromActor()
{
    if (!AttachParent.Get())
        return;
    // Read while still attached. With the parent gone the relative fields are world values, so
    // storing this transform in them leaves the actor where it was.
    const FTransform World = GetActorTransform();
    AttachParent.Reset();
    RelativeLocation = World.Translation;
    RelativeRotation = World.Rotation.Rotator();
    RelativeScale = World.Scale3D;
}

// Finds direct children only, not their children in turn.
void AActor::GetAttachedActors(TArray<AActor*>& OutActors) const
{
    OutActors.Empty();
    if (UWorld* W = GetWorld())
        for (AActor* A : W->GetActors())
            if (A->GetAttachParentActor() == this)
                OutActors.Add(A);
}

void AActor::EnableInput(APlayerController* PlayerController)
{
    if (!PlayerController)
        return;
    // DisableInput leaves the component in place, so its bindings are still there when input is
    // enabled again.
    if (!InputComponent)
        InputComponent = NewObject<UInputComponent>(this);
    PlayerController->PushInputComponent(InputComponent);
}

void AActor::DisableInput(APlayerController* PlayerController)
{
    if (!InputComponent)
        return;
    if (PlayerController)
        PlayerController->PopInputComponent(InputComponent);
    else if (UWorld* W = GetWorld())
        for (AActor* A : W->GetActors())
            if (auto* PC = Cast<APlayerController>(A))
                PC->PopInputComponent(InputComponent);
}
