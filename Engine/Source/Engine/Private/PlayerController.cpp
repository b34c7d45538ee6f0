/*
 * Links a player to a pawn, a view target and a camera manager, and turns key input into handler
 * calls. InputKey and InputAxis only record state and queue events; ProcessPlayerInput later
 * matches them against the mappings in the input settings, from the top of the component stack
 * down to the pawn's own component, and calls the handlers last. Pawn, view target and stack
 * entries are read through weak references, so each use allows for an object that has gone.
 */
#include "PlayerController.h"
#include "InputSettings.h"
#include "World.h"
#include <algorithm>

IMPLEMENT_CLASS(APlayerController);

void APlayerController::Register(TClassBuilder<APlayerController>& B)
{
    B.Property<&APlayerController::PlayerCameraManager>("PlayerCameraManager", CPF_Transient);
}

void APlayerController::Possess(APawn* InPawn)
{
    // Possessing the current pawn again changes nothing, so its bindings and the view target are
    // kept.
    if (!InPawn || InPawn == Pawn.Get())
        return;
    UnPossess();
    Pawn = InPawn;
    // Bindings are set up only for a component made here; one the pawn already has is used as it
    // is.
    if (!InPawn->InputComponent)
    {
        InPawn->InputComponent = NewObject<UInputComponent>(InPawn);
        InPawn->SetupPlayerInputComponent(InPawn->InputComponent);
    }
    SetViewTarget(InPawn);
}

void APlayerController::UnPossess()
{
    APawn* Old = Pawn.Get();
    Pawn.Reset();
    if (Old && Old->InputComponent)
    {
        // The component ends with the possession, so the next Possess makes a new one and sets up
        // its bindings afresh.
        Old->InputComponent->MarkPendingKill();
        Old->InputComponent = nullptr;
    }
}

void APlayerController::PushInputComponent(UInputComponent* Input)
{
    if (!Input)
        return;
    // Removing it first keeps a component on the stack at most once; pushing it again moves it to
    // the top.
    PopInputComponent(Input);
    CurrentInputStack.Add(Input);
}

bool APlayerController::PopInputComponent(UInputComponent* Input)
{
    return Input && CurrentInputStack.Remove(TWeakObjectPtr<UInputComponent>(Input)) > 0;
}

bool APlayerController::InputKey(FKey Key, EInputEvent EventType)
{
    FKeyState& State = KeyStates[Key.KeyName];
    const bool bDown = EventType == IE_Pressed;
    // Only a change of state is queued: press, press, release gives two events, and the second
    // press returns false. Anything other than IE_Pressed counts as up.
    if (State.bDown == bDown)
        return false;
    State.bDown = bDown;
    PendingEvents.Add({Key, EventType});
    return true;
}

void APlayerController::InputAxis(FKey Key, float Value) { KeyStates[Key.KeyName].AxisValue = Value; }

float APlayerController::GetKeyValue(const FKey& Key) const
{
    const FKeyState* State = KeyStates.Find(Key.KeyName);
    // A key held down reads as 1 whatever its axis value; otherwise the last axis value counts,
    // and a key never seen reads as 0.
    return !State ? 0.f : State->bDown ? 1.f : State->AxisValue;
}

void APlayerController::ProcessPlayerInput(float)
{
    const UInputSettings* Settings = UInputSettings::GetInputSettings();
    TArray<FKeyEvent> Events;
    // Takes the whole queue, so an event is offered in one frame only and input raised by a
    // handler waits for the next.
    Events.swap(PendingEvents);

    TArray<UInputComponent*> Stack; // bottom first
    Stack.reserve(CurrentInputStack.size() + 1);
    // The pawn's component goes in first, at the bottom, so pushed components get to consume keys
    // before it.
    if (APawn* P = Pawn.Get(); P && P->InputComponent)
        Stack.Add(P->InputComponent);
    for (const TWeakObjectPtr<UInputComponent>& Pushed : CurrentInputStack)
        if (UInputComponent* Input = Pushed.Get())
            Stack.Add(Input);

    // Handlers run once every binding has been read, so that a handler that changes the stack or
    // its bindings changes only the next frame. Each call holds a copy of its handler.
    struct FCall
    {
        TInputHandler<> Action;
        TInputHandler<float> Axis;
        float Value = 0.f;
    };
    TArray<FName> Consumed; // keys taken by components higher on the stack (a handful: a list is enough)
    TArray<FCall> Calls;
    Calls.reserve(Stack.size() * 4);
    // The test decrements I, so the body sees size - 1 down to 0 and an empty stack is skipped
    // without unsigned wrap-around.
    for (size_t I = Stack.size(); I-- > 0;)
    {
        UInputComponent* Input = Stack[I];
        // Only keys consumed by higher components lie before this mark. Two bindings of one
        // component on the same key therefore both fire, while the components below get neither.
        const size_t ConsumedBefore = Consumed.size(); // bindings of one component do not block each other
        const auto IsConsumed = [&](const FName& Key) {
            return std::find(Consumed.begin(), Consumed.begin() + ConsumedBefore, Key) !=
                   Consumed.begin() + ConsumedBefore;
        };
        for (const FKeyEvent& E : Events)
            for (int32 B = 0; B < Input->GetNumActionBindings(); ++B)
            {
                const FInputActionBinding& Binding = Input->GetActionBinding(B);
                if (Binding.KeyEvent != E.Event || IsConsumed(E.Key.KeyName) ||
                    !Settings->ActionMappings.Contains(FInputActionKeyMapping(Binding.ActionName, E.Key)))
                    continue;
                Calls.Add({Binding.ActionDelegate, {}, 0.f});
                if (Binding.bConsumeInput && !Consumed.Contains(E.Key.KeyName))
                    Consumed.Add(E.Key.KeyName);
            }
        for (const FInputAxisBinding& Binding : Input->AxisBindings)
        {
            float Value = 0.f;
            for (const FInputAxisKeyMapping& Mapping : Settings->AxisMappings)
                if (Mapping.AxisName == Binding.AxisName && !IsConsumed(Mapping.Key.KeyName))
                {
                    // Contributions add up: with keys mapped at scale 1 and -1, holding both gives
                    // 0. A consuming binding takes its mapped keys even while they are idle.
                    Value += Mapping.Scale * GetKeyValue(Mapping.Key);
                    if (Binding.bConsumeInput && !Consumed.Contains(Mapping.Key.KeyName))
                        Consumed.Add(Mapping.Key.KeyName);
                }
            // Added even when the value is 0, so axis handlers run every frame and see the input
            // return to rest.
            Calls.Add({{}, Binding.AxisDelegate, Value});
        }
    }
    for (const FCall& Call : Calls)
        if (Call.Axis.Function)
            Call.Axis.ExecuteIfBound(Call.Value);
        else
            Call.Action.ExecuteIfBound();
}

void APlayerController::BeginPlay()
{
    Super::BeginPlay();
    if (UWorld* World = GetWorld())
    {
        // The owner is set only after spawning, so until then the manager reports its own
        // transform.
        PlayerCameraManager = World->SpawnActor<APlayerCameraManager>(APlayerCameraManager::StaticClass());
        if (PlayerCameraManager)
            PlayerCameraManager->PCOwner = this;
    }
}

void APlayerController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    if (PlayerCameraManager)
        PlayerCameraManager->Destroy();
    PlayerCameraManager = nullptr;
    Super::EndPlay(EndPlayReason);
}

void APlayerController::SetViewTarget(AActor* NewViewTarget) { ViewTarget = NewViewTarget ? NewViewTarget : this; }

AActor* APlayerController::GetViewTarget() const
{
    AActor* Target = ViewTarget.Get();
    // Never null: a target that is unset or gone is replaced by the controller itself.
    return Target ? Target : const_cast<APlayerController*>(this);
}
