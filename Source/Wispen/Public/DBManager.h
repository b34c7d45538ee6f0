/*
 * Declares an actor class that adds no members of its own here.
 */
#pragma once
#include "Actor.h"

class ADBManager : public AActor
{
    UCLASS_BODY(ADBManager, AActor)
};
