/*
 * Defines the abstract inputs that a receiver can handle in C++ or in content. Callers use the
 * static Execute_ functions, and native receivers such as AWispenGameManager override the
 * _Implementation functions.
 */
#pragma once
#include "Class.h"
#include "ParamBlock.h"

class UQVNInputInterface : public UInterface
{
    UCLASS_BODY(UQVNInputInterface, UInterface)
};

// The six abstract inputs, in slot order. Native implementers override the _Implementation
// functions; content implementations run instead where a content class has them.
class IQVNInputInterface
{
public:
    virtual ~IQVNInputInterface() = default;
    // The order is Down, Up, Right, Left, whereas EDirectionU starts with Up = 0 and Down = 1, so
    // a slot index cannot be cast to that enum. The empty bodies let a receiver ignore inputs it
    // has no use for.
    virtual void OnInputDown_Implementation() {}
    virtual void OnInputUp_Implementation() {}
    virtual void OnInputRight_Implementation() {}
    virtual void OnInputLeft_Implementation() {}
    virtual void OnInputNo_Implementation() {}
    virtual void OnInputYes_Implementation() {}

    // Takes a UObject, not an interface pointer; calling OnInputDown_Implementation directly would
    // bypass a content implementation.
    static void Execute_OnInputDown(UObject* O) { INTERFACE_EXECUTE_BODY(IQVNInputInterface, OnInputDown, O); }
    static void Execute_OnInputUp(UObject* O) { INTERFACE_EXECUTE_BODY(IQVNInputInterface, OnInputUp, O); }
    static void Execute_OnInputRight(UObject* O) { INTERFACE_EXECUTE_BODY(IQVNInputInterface, OnInputRight, O); }
    static void Execute_OnInputLeft(UObject* O) { INTERFACE_EXECUTE_BODY(IQVNInputInterface, OnInputLeft, O); }
    static void Execute_OnInputNo(UObject* O) { INTERFACE_EXECUTE_BODY(IQVNInputInterface, OnInputNo, O); }
    static void Execute_OnInputYes(UObject* O) { INTERFACE_EXECUTE_BODY(IQVNInputInterface, OnInputYes, O); }
};
