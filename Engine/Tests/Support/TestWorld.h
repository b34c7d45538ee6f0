#pragma once
#include "EngineLoop.h"
#include "GameplayStatics.h"
#include "PlayerController.h"
#include <gtest/gtest.h>

// A fresh world on a manual clock: tests spawn what they need, tick frames, and read the
// on-screen messages, without sleeping.
class FTestWorld
{
public:
    static constexpr int64 DefaultStartTicks = 639'000'000'000'000'000LL; // 2025-01-01 or so

    explicit FTestWorld(const FLevelDescription& Level = {}, int64 StartTicks = DefaultStartTicks) : Clock(StartTicks)
    {
        FClock::Set(&Clock);
        FEngineLoop::PreInit(FString());
        GEngine->ClearOnScreenDebugMessages();
        GEngine->ClearMessageHistory();
        Loop.StartWorld(Level);
    }
    ~FTestWorld()
    {
        Loop.EndWorld();
        FClock::Set(nullptr);
    }

    UWorld* World() const { return Loop.GetWorld(); }
    // Player 0: tests press keys (InputKey) and move sticks (InputAxis) through it.
    APlayerController* Player() const { return World()->GetFirstPlayerController(); }
    FManualClock& GetClock() { return Clock; }

    template<typename T>
    T* Spawn(UClass* Class = T::StaticClass())
    {
        return World()->SpawnActor<T>(Class);
    }

    // Ticks N frames of DeltaSeconds, advancing the clock by DeltaSeconds before each.
    void Frames(int32 N = 1, float DeltaSeconds = 1.f / 60.f)
    {
        for (int32 I = 0; I < N; ++I)
            Loop.Tick(DeltaSeconds, &Clock);
    }
    // A frame without any passing of time.
    void FrameAtSameTime() { Loop.Tick(0.f); }

    // The first actor of class T (subclasses included), or null.
    template<typename T>
    T* First() const
    {
        return static_cast<T*>(UGameplayStatics::GetActorOfClass(World(), T::StaticClass()));
    }

    // How many notices were shown with this text (or, with bPrefix, starting with it).
    int32 CountShown(const FString& Text, bool bPrefix = false) const
    {
        int32 N = 0;
        for (const FOnScreenMessage& M : GEngine->GetMessageHistory())
            N += (bPrefix ? M.Text.StartsWith(Text, true) : M.Text == Text) ? 1 : 0;
        return N;
    }
    bool Shown(const FString& Text, bool bPrefix = false) const { return CountShown(Text, bPrefix) > 0; }

    TArray<FString> MessageTexts() const
    {
        TArray<FString> Out;
        for (const FOnScreenMessage& M : GEngine->GetMessageHistory())
            Out.Add(M.Text);
        return Out;
    }

private:
    FManualClock Clock;
    FEngineLoop Loop;
};
