/*
 * Starts the object system, owns the current world's start and end, and runs the frame. PreInit
 * has to come first, because StartWorld creates an object of a reflected class; Tick then advances
 * the world until EndWorld destroys it and asks for a collection.
 */
#include "EngineLoop.h"
#include "HttpModule.h"
#include "UnrealClient.h"
#include <cstdlib>

namespace
{
bool GPreInitialized = false;
}

void FEngineLoop::PreInit(const FString& CommandLine)
{
    // The stored command line is replaced on each call, while everything below the check runs only
    // once.
    FCommandLine::Set(*CommandLine);
    if (GPreInitialized)
        return;
    // -gcinterval=<seconds>: engine time between collections from the frame loop (0: on request only).
    if (FString Interval; FParse::Value(*CommandLine, "-gcinterval=", Interval))
        UE::GC::SetTimeBetweenCollections(static_cast<float>(std::atof(*Interval)));
    // -clockshift=<seconds>: the system clock reads this far ahead (negative: behind), to try
    // machines whose clocks disagree.
    if (FString Shift; FParse::Value(*CommandLine, "-clockshift=", Shift))
        FClock::SetSystemShift(static_cast<int64>(std::atof(*Shift) * 10'000'000.0));
    GPreInitialized = true;
    // The classes must be built before NewObject can make the engine object, which is then rooted
    // so that collections keep it.
    UE::ObjectSystem::Initialize();
    GEngine = NewObject<UEngine>();
    GEngine->AddToRoot();
}

UWorld* FEngineLoop::StartWorld(const FLevelDescription& Level)
{
    // Ends the previous world first, so the loop runs one world at a time.
    EndWorld();
    World =
        NewObject<UWorld>(nullptr, UWorld::StaticClass(), FName(Level.Name.IsEmpty() ? FString("World") : Level.Name));
    GWorld = World;
    World->LoadLevel(Level);
    return World;
}

void FEngineLoop::Tick(float DeltaSeconds, FManualClock* Clock)
{
    UE::GC::BeginFrame();
    // Time moves before anything ticks, so the engine, world and HTTP steps all see this frame's
    // time.
    if (Clock)
        Clock->AdvanceSeconds(DeltaSeconds);
    if (GEngine)
        GEngine->Tick(DeltaSeconds);
    if (World)
        World->Tick(DeltaSeconds);
    if (FHttpModule* Http = FHttpModule::GetIfLoaded())
        Http->GetHttpManager().Tick(DeltaSeconds);
    FViewport::Get().Draw();
    UE::GC::EndFrame(DeltaSeconds); // collects between frames
}

void FEngineLoop::EndWorld()
{
    if (!World)
        return;
    World->DestroyWorld();
    World = nullptr;
    CollectGarbage();
}
