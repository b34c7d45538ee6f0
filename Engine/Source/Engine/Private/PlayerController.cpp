#include "PlayerController.h"
#include "InputSettings.h"
#include "World.h"

IMPLEMENT_CLASS(APlayerController);

void APlayerController::Register(TClassBuilder<APlayerController>& B)
{
    B.Property<&APlayerController::PlayerCameraManager>("PlayerCameraManager", CPF_Transient);
}

void APlayerController::Possess(APawn* InPawn)
{
    if (!InPawn || InPawn == Pawn.Get())
        return;
    UnPossess();
    Pawn = InPawn;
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
        Old->InputComponent->MarkPendingKill();
        Old->InputComponent = nullptr;
    }
}

void APlayerController::PushInputComponent(UInputComponent* Input)
{
    if (!Input)
        return;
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
    return !State ? 0.f : State->bDown ? 1.f : State->AxisValue;
}

void APlayerController::ProcessPlayerInput(float)
{
    const UInputSettings* Settings = UInputSettings::GetInputSettings();
    TArray<FKeyEvent> Events;
    Events.swap(PendingEvents);

    TArray<UInputComponent*> Stack; // bottom first
    if (APawn* P = Pawn.Get(); P && P->InputComponent)
        Stack.Add(P->InputComponent);
    for (const TWeakObjectPtr<UInputComponent>& Pushed : CurrentInputStack)
        if (UInputComponent* Input = Pushed.Get())
            Stack.Add(Input);

    TArray<FName> Consumed; // keys taken by components higher on the stack (a handful: a list is enough)
    TArray<std::function<void()>> Calls;
    Calls.reserve(Stack.size() * 4);
    for (size_t I = Stack.size(); I-- > 0;)
    {
        UInputComponent* Input = Stack[I];
        TArray<FName> ConsumedHere; // bindings of one component do not block each other
        for (const FKeyEvent& E : Events)
            for (int32 B = 0; B < Input->GetNumActionBindings(); ++B)
            {
                const FInputActionBinding& Binding = Input->GetActionBinding(B);
                if (Binding.KeyEvent != E.Event || Consumed.Contains(E.Key.KeyName) ||
                    !Settings->ActionMappings.Contains(FInputActionKeyMapping(Binding.ActionName, E.Key)))
                    continue;
                Calls.Add([Handler = Binding.ActionDelegate] { Handler.ExecuteIfBound(); });
                if (Binding.bConsumeInput)
                    ConsumedHere.Add(E.Key.KeyName);
            }
        for (const FInputAxisBinding& Binding : Input->AxisBindings)
        {
            float Value = 0.f;
            for (const FInputAxisKeyMapping& Mapping : Settings->AxisMappings)
                if (Mapping.AxisName == Binding.AxisName && !Consumed.Contains(Mapping.Key.KeyName))
                {
                    Value += Mapping.Scale * GetKeyValue(Mapping.Key);
                    if (Binding.bConsumeInput)
                        ConsumedHere.Add(Mapping.Key.KeyName);
                }
            Calls.Add([Handler = Binding.AxisDelegate, Value] { Handler.ExecuteIfBound(Value); });
        }
        for (const FName& Key : ConsumedHere)
            if (!Consumed.Contains(Key))
                Consumed.Add(Key);
    }
    for (const std::function<void()>& Call : Calls)
        Call();
}

void APlayerController::BeginPlay()
{
    Super::BeginPlay();
    if (UWorld* World = GetWorld())
    {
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
    return Target ? Target : const_cast<APlayerController*>(this);
}
