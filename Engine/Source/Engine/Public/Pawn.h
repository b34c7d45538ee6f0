#pragma once
#include "Actor.h"

class UInputComponent;

namespace EAutoReceiveInput
{
enum Type : uint8
{
    Disabled,
    Player0,
};
}

// An actor that a player controller possesses. With AutoPossessPlayer set to Player0 the
// first player controller possesses it when it begins play.
class APawn : public AActor
{
    UCLASS_BODY(APawn, AActor)

public:
    EAutoReceiveInput::Type AutoPossessPlayer = EAutoReceiveInput::Disabled;

    void BeginPlay() override;
    // Called at possession with the pawn's new input component, the bottom of the
    // controller's input stack.
    virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent);
};
