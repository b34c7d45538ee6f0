#pragma once
#include "InputCoreTypes.h"
#include "UObjectGlobals.h"

// A key that triggers a named action.
struct FInputActionKeyMapping
{
    FInputActionKeyMapping(FName InActionName = NAME_None, FKey InKey = EKeys::Invalid)
        : ActionName(InActionName), Key(InKey)
    {}
    bool operator==(const FInputActionKeyMapping&) const = default;

    FName ActionName;
    FKey Key;
};

// A key that feeds a named axis: a stick by its value, a button by 1 while held; times Scale.
struct FInputAxisKeyMapping
{
    FInputAxisKeyMapping(FName InAxisName = NAME_None, FKey InKey = EKeys::Invalid, float InScale = 1.f)
        : AxisName(InAxisName), Key(InKey), Scale(InScale)
    {}
    bool operator==(const FInputAxisKeyMapping&) const = default;

    FName AxisName;
    FKey Key;
    float Scale = 1.f;
};

// The project's key mapping. Content fills it (from its definitions at engine start, or any
// time after); player controllers read it on every frame.
class UInputSettings : public UObject
{
    UCLASS_BODY(UInputSettings, UObject)

public:
    // The one table of the process: the class default object, made on first use once the
    // classes are built.
    static UInputSettings* GetInputSettings();

    void AddActionMapping(const FInputActionKeyMapping& KeyMapping) { ActionMappings.AddUnique(KeyMapping); }
    void AddAxisMapping(const FInputAxisKeyMapping& KeyMapping) { AxisMappings.AddUnique(KeyMapping); }

    TArray<FInputActionKeyMapping> ActionMappings;
    TArray<FInputAxisKeyMapping> AxisMappings;
};
