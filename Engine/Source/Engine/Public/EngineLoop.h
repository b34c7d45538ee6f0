#pragma once
#include "Engine.h"
#include "World.h"

// Boots the engine and runs frames. Paced runs follow the wall clock at the target rate;
// unpaced runs use a fixed frame time and advance the installed manual clock by it, so a
// whole match runs in milliseconds.
class FEngineLoop
{
public:
    // Sets the command line, builds reflection, loads the modules, makes GEngine.
    static void PreInit(const FString& CommandLine);

    // Makes the world (GWorld) and loads a level into it.
    UWorld* StartWorld(const FLevelDescription& Level);
    UWorld* GetWorld() const { return World; }

    // One frame of the given length; a manual clock, when installed and given, is advanced first.
    void Tick(float DeltaSeconds, class FManualClock* Clock = nullptr);
    // Ends play, destroys the world and collects: the world and its actors are freed.
    void EndWorld();

    ~FEngineLoop() { EndWorld(); }

private:
    UWorld* World = nullptr;
};
