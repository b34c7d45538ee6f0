#pragma once
#include "Actor.h"

// Publishers of the headset data; their behaviour comes with online play.
class AHmdDataPublisher : public AActor
{
    UCLASS_BODY(AHmdDataPublisher, AActor)
};

class AFoveDataPublisher : public AActor
{
    UCLASS_BODY(AFoveDataPublisher, AActor)
};
