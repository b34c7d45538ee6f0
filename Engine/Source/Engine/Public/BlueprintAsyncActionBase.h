#pragma once
#include "UObjectGlobals.h"

// Base of latent Blueprint actions: a factory makes the action, the node binds its output
// pins to the action's delegates, then calls Activate.
class UBlueprintAsyncActionBase : public UObject
{
    UCLASS_BODY(UBlueprintAsyncActionBase, UObject)

public:
    virtual void Activate() {}
};
