#pragma once
#include "Actor.h"
#include "WispenTypes.h"

// Owns the player states, the selection, the moves and the rules of a match.
class AWispenGameManager : public AActor
{
    UCLASS_BODY(AWispenGameManager, AActor)

public:
    AWispenGameManager();
};
