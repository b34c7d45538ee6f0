/*
 * Defines the headset queries as a pair of types: the UInterface class for the type system, and
 * the C++ class that implementers inherit. A caller goes through a static Execute_ function with a
 * plain UObject, while a native headset overrides the matching _Implementation function.
 */
#pragma once
#include "Class.h"
#include "ParamBlock.h"

class UQVNHmdInterface : public UInterface
{
    UCLASS_BODY(UQVNHmdInterface, UInterface)
};

// Headset queries, in slot order; every default is zero or false.
class IQVNHmdInterface
{
public:
    virtual ~IQVNHmdInterface() = default;
    // Declaration order sets the virtual slots, so inserting or reordering a query shifts those
    // after it. None is pure, so an implementer overrides just what its device can answer.
    virtual FVector GetLookAtPosition_Implementation() { return FVector(); }
    virtual FVector GetGazeDirection_Implementation() { return FVector(); }
    virtual FVector GetRightEyeGazeDirection_Implementation() { return FVector(); }
    virtual FVector GetLeftEyeGazeDirection_Implementation() { return FVector(); }
    virtual FRotator GetRightEyeOrientation_Implementation() { return FRotator(); }
    virtual FRotator GetLeftEyeOrientation_Implementation() { return FRotator(); }
    virtual bool GetIsRightEyeClosed_Implementation() { return false; }
    virtual bool GetIsLeftEyeClosed_Implementation() { return false; }
    virtual FRotator GetOrientation_Implementation() { return FRotator(); }
    virtual FVector GetPosition_Implementation() { return FVector(); }
    virtual bool GetIsEnabled_Implementation() { return false; }

// Pastes the query name into a wrapper: GetPosition gives Execute_GetPosition(UObject* O). The
// auto return type is deduced from the body, which lets one macro serve vector, rotator and bool
// queries. A new query needs both its virtual function and a line below.
#define QVN_HMD_EXECUTE(Func)                                                                                          \
    static auto Execute_##Func(UObject* O) { INTERFACE_EXECUTE_BODY(IQVNHmdInterface, Func, O); }
    QVN_HMD_EXECUTE(GetLookAtPosition)
    QVN_HMD_EXECUTE(GetGazeDirection)
    QVN_HMD_EXECUTE(GetRightEyeGazeDirection)
    QVN_HMD_EXECUTE(GetLeftEyeGazeDirection)
    QVN_HMD_EXECUTE(GetRightEyeOrientation)
    QVN_HMD_EXECUTE(GetLeftEyeOrientation)
    QVN_HMD_EXECUTE(GetIsRightEyeClosed)
    QVN_HMD_EXECUTE(GetIsLeftEyeClosed)
    QVN_HMD_EXECUTE(GetOrientation)
    QVN_HMD_EXECUTE(GetPosition)
    QVN_HMD_EXECUTE(GetIsEnabled)
#undef QVN_HMD_EXECUTE
};
