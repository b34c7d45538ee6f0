#pragma once
#include "Actor.h"

class APlayerController;

// The camera of a player: where its controller's view target stands and looks.
class APlayerCameraManager : public AActor
{
    UCLASS_BODY(APlayerCameraManager, AActor)

public:
    FVector GetCameraLocation() const;
    FRotator GetCameraRotation() const;

    TWeakObjectPtr<APlayerController> PCOwner;
};
