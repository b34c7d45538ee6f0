#pragma once
#include "EngineLoop.h"
#include "PlayerController.h"
#include <gtest/gtest.h>

// A fresh world on a manual clock: tests spawn what they need, tick frames, and read the
// on-screen messages, without sleeping.
class FTestWorld
{
public:
    static constexpr int64 DefaultStartTicks = 639'000'000'000'000'000LL; // 2025-01-01 or so

    explicit FTestWorld(const FLevelDescription& Level = {}, int64 StartTicks = DefaultStartTicks)
        : Clock(StartTicks)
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

    template <typename T>
    T* Spawn(UClass* Class = T::StaticClass()) { return World()->SpawnActor<T>(Class); }

    // Ticks N frames of DeltaSeconds, advancing the clock by DeltaSeconds before each.
    void Frames(int32 N = 1, float DeltaSeconds = 1.f / 60.f)
    {
        for (int32 I = 0; I < N; ++I)
            Loop.Tick(DeltaSeconds, &Clock);
    }
    // A frame without any passing of time.
    void FrameAtSameTime() { Loop.Tick(0.f); }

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
