/*
 * Lets a pawn hand itself to the first player controller when play begins.
 */
#include "Pawn.h"
#include "PlayerController.h"
#include "World.h"

IMPLEMENT_CLASS(APawn);

void APawn::Register(TClassBuilder<APawn>&) {}

void APawn::BeginPlay()
{
    AActor::BeginPlay();
    // Only Player0 is acted on; with another setting, or no controller yet, nothing is possessed
    // here.
    if (AutoPossessPlayer == EAutoReceiveInput::Player0)
        if (APlayerController* PC = GetWorld()->GetFirstPlayerController())
            PC->Possess(this);
}

// Empty by default; Possess calls it with the input component it has just made, so a pawn class
// can add its bindings.
void APawn::SetupPlayerInputComponent(UInputComponent*) {}
