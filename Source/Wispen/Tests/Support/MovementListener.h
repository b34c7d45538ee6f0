#pragma once
#include "BoardPieces.h"
#include "ClassBuilder.h"

// Listens to the game manager's relay of the end of a movement (the turn change hangs on it).
class AMovementListener : public AActor
{
    UCLASS_BODY(AMovementListener, AActor)
public:
    TArray<int32> Finished;
    void OnFinished(AGhostActor* ghost) { Finished.Add(ghost ? ghost->GhostId : -1); }
};
