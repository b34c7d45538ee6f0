#pragma once
#include "Object.h"

// The animation instance of a skeletal mesh; content drives the animation from its fields.
class UAnimInstance : public UObject
{
    UCLASS_BODY(UAnimInstance, UObject)
};
