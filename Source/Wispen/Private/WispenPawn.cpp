/*
 * Turns key presses and stick movement into calls on every actor that implements the input
 * interface. Keys fire once per press, while the two axes go through StickRule, which adds a dead
 * zone and a repeat delay. Both routes end in CallOnAllImplementers, which receives the interface
 * call to make as a plain function pointer.
 */
#include "WispenPawn.h"
#include "ClassBuilder.h"
#include "GameplayStatics.h"
#include "InputComponent.h"
#include "QVNInputInterface.h"

IMPLEMENT_CLASS(UQVNInputInterface);
void UQVNInputInterface::Register(TClassBuilder<UQVNInputInterface>& B)
{
    using I = IQVNInputInterface;
    B.ClassFlags(CLASS_Interface | CLASS_Abstract)
        .NativeEvent<&I::OnInputDown_Implementation>("OnInputDown")
        .NativeEvent<&I::OnInputUp_Implementation>("OnInputUp")
        .NativeEvent<&I::OnInputRight_Implementation>("OnInputRight")
        .NativeEvent<&I::OnInputLeft_Implementation>("OnInputLeft")
        .NativeEvent<&I::OnInputNo_Implementation>("OnInputNo")
        .NativeEvent<&I::OnInputYes_Implementation>("OnInputYes");
}

IMPLEMENT_CLASS(AWispenPawn);
void AWispenPawn::Register(TClassBuilder<AWispenPawn>&) {}

AWispenPawn::AWispenPawn() : LastFireTimeX(FDateTime::Now()), LastFireTimeY(FDateTime::Now())
{
    // The first local player takes this pawn at start, so its bindings work without a separate
    // possess call.
    AutoPossessPlayer = EAutoReceiveInput::Player0;
    PrimaryActorTick.bCanEverTick = true;
}

void AWispenPawn::SetupPlayerInputComponent(UInputComponent* Input)
{
    Input->BindAction("KeyUp", IE_Pressed, this, &AWispenPawn::OnKeyUp);
    Input->BindAction("KeyDown", IE_Pressed, this, &AWispenPawn::OnKeyDown);
    Input->BindAction("KeyLeft", IE_Pressed, this, &AWispenPawn::OnKeyLeft);
    Input->BindAction("KeyRight", IE_Pressed, this, &AWispenPawn::OnKeyRight);
    Input->BindAction("KeyYes", IE_Pressed, this, &AWispenPawn::OnKeyYes);
    Input->BindAction("KeyNo", IE_Pressed, this, &AWispenPawn::OnKeyNo);
    Input->BindAxis("KeyX", this, &AWispenPawn::OnAxisX);
    Input->BindAxis("KeyY", this, &AWispenPawn::OnAxisY);
}

void AWispenPawn::CallOnAllImplementers(void (*Execute)(UObject*))
{
    TArray<AActor*> Implementers;
    // The search runs afresh for each input, so actors spawned since the last one are reached too.
    UGameplayStatics::GetAllActorsWithInterface(this, UQVNInputInterface::StaticClass(), Implementers);
    for (AActor* Actor : Implementers)
        Execute(Actor);
}

void AWispenPawn::OnKeyUp() { CallOnAllImplementers(&IQVNInputInterface::Execute_OnInputUp); }
void AWispenPawn::OnKeyDown() { CallOnAllImplementers(&IQVNInputInterface::Execute_OnInputDown); }
void AWispenPawn::OnKeyLeft() { CallOnAllImplementers(&IQVNInputInterface::Execute_OnInputLeft); }
void AWispenPawn::OnKeyRight() { CallOnAllImplementers(&IQVNInputInterface::Execute_OnInputRight); }
void AWispenPawn::OnKeyYes() { CallOnAllImplementers(&IQVNInputInterface::Execute_OnInputYes); }
void AWispenPawn::OnKeyNo() { CallOnAllImplementers(&IQVNInputInterface::Execute_OnInputNo); }

void AWispenPawn::OnAxisX(float value)
{
    StickRule(value, LastAxisX, LastFireTimeX, &IQVNInputInterface::Execute_OnInputLeft,
              &IQVNInputInterface::Execute_OnInputRight);
}

void AWispenPawn::OnAxisY(float value)
{
    // On this axis negative means down and positive means up. Each axis keeps its own last value
    // and time, so the two repeat independently.
    StickRule(value, LastAxisY, LastFireTimeY, &IQVNInputInterface::Execute_OnInputDown,
              &IQVNInputInterface::Execute_OnInputUp);
}

// Compared in double precision: the single-precision 0.9 and -0.9 lie inside the dead zone.
void AWispenPawn::StickRule(float Value, float& LastAxis, FDateTime& LastFireTime, void (*Negative)(UObject*),
                            void (*Positive)(UObject*))
{
    const FDateTime Now = FDateTime::Now();
    // A tick is 100 nanoseconds, hence 10,000 to the millisecond: 2,500,000 ticks become 250 ms.
    const double ElapsedMs = static_cast<double>((Now - LastFireTime).GetTicks()) * 0.0001;
    const double V = Value;
    const double Last = LastAxis;
    void (*Fire)(UObject*) = nullptr;
    if (V <= -0.9)
    {
        // Fires on entering the zone, or again once the repeat delay has passed while held. A
        // swing straight from 0.95 to -1 fires at once, because the last value was above -0.9.
        if (Last > -0.9 || ElapsedMs >= static_cast<double>(RepeatDelayMs))
            Fire = Negative;
    }
    else if (V >= 0.9)
    {
        if (Last < 0.9 || ElapsedMs >= static_cast<double>(RepeatDelayMs))
            Fire = Positive;
    }
    else
    {
        // Back in the dead zone the stick is re-armed: the next push fires immediately, whatever
        // time has passed.
        LastAxis = Value;
        LastFireTime = Now;
        return;
    }
    LastAxis = Value;
    if (!Fire)
        return;
    // Restarted only on firing. If it were reset on every call, a held stick would never reach the
    // delay and would not repeat.
    LastFireTime = Now;
    CallOnAllImplementers(Fire);
}
