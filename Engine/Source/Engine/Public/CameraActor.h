#pragma once
#include "Actor.h"

// A point of view placed in a level; a player controller shows it as its view target.
class ACameraActor : public AActor
{
    UCLASS_BODY(ACameraActor, AActor)
};
