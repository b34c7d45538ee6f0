#pragma once
#include "CoreMinimal.h"

// A physical key, button or stick axis, by name ("Enter", "Gamepad_LeftX").
struct FKey
{
    FKey() = default;
    FKey(const TCHAR* InName) : KeyName(InName) {}
    explicit FKey(FName InName) : KeyName(InName) {}

    bool IsValid() const { return !KeyName.IsNone(); }
    FName GetFName() const { return KeyName; }
    FString ToString() const { return KeyName.ToString(); }
    bool operator==(const FKey& O) const { return KeyName == O.KeyName; }

    FName KeyName;
};

enum EInputEvent : uint8
{
    IE_Pressed = 0,
    IE_Released = 1,
};

// The keys the game and its front ends use.
struct EKeys
{
    static const FKey Invalid;
    static const FKey Up, Down, Left, Right;
    static const FKey Enter, Escape, BackSpace, SpaceBar;
    static const FKey Gamepad_LeftX, Gamepad_LeftY, Gamepad_RightX, Gamepad_RightY; // -1..1
    static const FKey A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z;
};
