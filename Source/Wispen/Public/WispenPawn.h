#pragma once
#include "Pawn.h"

class UInputComponent;

// Turns the input actions and the two stick axes into input operations on every actor that
// implements the input interface. Held stick directions repeat; held keys do not.
class AWispenPawn : public APawn
{
    UCLASS_BODY(AWispenPawn, APawn)

public:
    AWispenPawn();
    void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;

    int32 RepeatDelayMs = 200;
    float LastAxisX = 0;
    FDateTime LastFireTimeX;
    float LastAxisY = 0;
    FDateTime LastFireTimeY;

    void OnKeyUp();
    void OnKeyDown();
    void OnKeyLeft();
    void OnKeyRight();
    void OnKeyYes();
    void OnKeyNo();
    void OnAxisX(float value);
    void OnAxisY(float value);

private:
    void CallOnAllImplementers(void (*Execute)(UObject*));
    // The stick rule of one axis: Negative below -0.9, Positive above 0.9, with repeat.
    void StickRule(float Value, float& LastAxis, FDateTime& LastFireTime, void (*Negative)(UObject*),
                   void (*Positive)(UObject*));
};
