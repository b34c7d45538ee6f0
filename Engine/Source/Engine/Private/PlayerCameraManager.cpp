/*
 * Reports the camera's location and rotation from the owning controller's view target, or from the
 * manager's own transform when it has no owner. It also registers UAnimInstance.
 */
#include "PlayerCameraManager.h"
#include "AnimInstance.h"
#include "ClassBuilder.h"
#include "PlayerController.h"

IMPLEMENT_CLASS(APlayerCameraManager);
void APlayerCameraManager::Register(TClassBuilder<APlayerCameraManager>&) {}

FVector APlayerCameraManager::GetCameraLocation() const
{
    const APlayerController* PC = PCOwner.Get();
    // GetViewTarget falls back to the controller itself, so its result needs no null check.
    return PC ? PC->GetViewTarget()->GetActorLocation() : GetActorLocation();
}

FRotator APlayerCameraManager::GetCameraRotation() const
{
    const APlayerController* PC = PCOwner.Get();
    return PC ? PC->GetViewTarget()->GetActorRotation() : GetActorRotation();
}

IMPLEMENT_CLASS(UAnimInstance);
void UAnimInstance::Register(TClassBuilder<UAnimInstance>&) {}
