#pragma once
#include "InputComponent.h"
#include "Pawn.h"
#include "PlayerCameraManager.h"

// The local player (player 0): possesses a pawn, runs its input stack once per frame and
// holds the view target. The world spawns one when play begins.
class APlayerController : public AActor
{
    UCLASS_BODY(APlayerController, AActor)

public:
    // Makes the pawn's input component, calls its SetupPlayerInputComponent and views it.
    void Possess(APawn* InPawn);
    void UnPossess();
    APawn* GetPawn() const { return Pawn.Get(); }

    // The input stack: the pawn's component at the bottom, pushed components above it in push
    // order. Pushing a component already there moves it to the top.
    void PushInputComponent(UInputComponent* Input);
    bool PopInputComponent(UInputComponent* Input);

    // Input from a front end or a test, handled at the next frame. Pressing a key that is
    // down already does nothing: held keys do not repeat.
    bool InputKey(FKey Key, EInputEvent EventType);
    // Sets a stick axis (-1..1); it keeps the value until set again.
    void InputAxis(FKey Key, float Value);

    // One frame of input, called by the world before actors tick. Components are asked from
    // the top of the stack down; a consuming binding keeps its keys from the ones below.
    // Handlers run after the whole stack has been asked.
    void ProcessPlayerInput(float DeltaTime);

    void BeginPlay() override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void SetViewTarget(AActor* NewViewTarget); // null views this controller
    // Spawned with the controller when it begins play.
    APlayerCameraManager* PlayerCameraManager = nullptr;
    AActor* GetViewTarget() const;

private:
    struct FKeyState
    {
        bool bDown = false;
        float AxisValue = 0.f;
    };
    struct FKeyEvent
    {
        FKey Key;
        EInputEvent Event;
    };
    float GetKeyValue(const FKey& Key) const;

    TWeakObjectPtr<APawn> Pawn;
    TWeakObjectPtr<AActor> ViewTarget;
    TArray<TWeakObjectPtr<UInputComponent>> CurrentInputStack;
    TMap<FName, FKeyState> KeyStates;
    TArray<FKeyEvent> PendingEvents;
};
