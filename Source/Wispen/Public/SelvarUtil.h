/*
 * Declares a UObject class that adds no members of its own here.
 */
#pragma once
#include "Object.h"

class USelvarUtil : public UObject
{
    UCLASS_BODY(USelvarUtil, UObject)
};
