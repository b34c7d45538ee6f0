// Many matches in one process, as a long unattended run plays them: nothing piles up.
#include "AllocatedBytes.h"
#include "BoardView.h"
#include "CommandLine.h"
#include "DefaultLevel.h"
#include "EngineLoop.h"
#include "MatchDirector.h"
#include "TestWorld.h"
#include <optional>

namespace
{
// One offline match on the default level with autoplay, unpaced on the manual clock, from its
// level's start to its end; false when it does not end within the frame limit.
bool PlayOneMatch(FEngineLoop& Loop, FManualClock& Clock)
{
    FBoardView::Reset();
    UWorld* World = Loop.StartWorld(WispenContent::MakeDefaultLevel());
    AMatchDirector* Director = AMatchDirector::Find(World);
    if (!Director || !Director->bAutoplay)
        return false;
    Director->AnimationSeconds = Director->AiThinkSeconds = 0.05f; // a brisk pace: the same steps
    constexpr int32 MaxFrames = 60 * 60 * 10;
    for (int32 I = 0; I < MaxFrames && !Director->IsRunOver(); ++I)
        Loop.Tick(1.f / 60.f, &Clock);
    const bool bOver = Director->IsRunOver() && Director->ExitCode == EMatchExit::Played;
    Loop.EndWorld(); // ends play, destroys the world and collects
    return bOver;
}

// The run's manual clock and command line, for the test's scope.
struct FUnattendedRun
{
    FUnattendedRun()
    {
        FClock::Set(&Clock);
        FEngineLoop::PreInit("-autoplay");
    }
    ~FUnattendedRun()
    {
        FCommandLine::Set("");
        FClock::Set(nullptr);
    }
    FManualClock Clock{FTestWorld::DefaultStartTicks};
    FEngineLoop Loop;
};
} // namespace

TEST(LongRun, TwoHundredMatchesInOneProcessKeepTheLiveObjectsFlat)
{
    FUnattendedRun Run;
    FEngineLoop& Loop = Run.Loop;
    FManualClock& Clock = Run.Clock;

    // The first match makes what every later one reuses (caches, tables); from then on the live
    // objects after each match are the same in number.
    ASSERT_TRUE(PlayOneMatch(Loop, Clock));
    const int32 Live = GUObjectArray::NumLive();
    std::optional<FAllocatedBytesSince> Memory;
    for (int32 Played = 1; Played < 200; ++Played)
    {
        // By now the message history holds its full window (about 240 lines a match).
        if (Played == 50)
            Memory.emplace();
        ASSERT_TRUE(PlayOneMatch(Loop, Clock)) << "match " << Played;
        ASSERT_EQ(GUObjectArray::NumLive(), Live) << "after match " << Played;
    }
    EXPECT_LE(GEngine->GetMessageHistory().Num(), UEngine::MessageHistoryLines + UEngine::MessageHistoryLines / 8);
    // The last 150 matches: at most 512 KiB more in all, under 3.5 KiB a match (the history's
    // window moves within an eighth of itself, and glibc keeps freed chunks cached per thread).
    EXPECT_LT(Memory->Growth(), 512 * 1024);
}
