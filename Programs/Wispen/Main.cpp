// The game executable: boots the engine, loads the default level and runs frames.
#include "BoardView.h"
#include "CommandLine.h"
#include "DefaultLevel.h"
#include "EngineLoop.h"
#include "GameplayStatics.h"
#include "HeadMountedDisplay.h"
#include "MatchDirector.h"
#include "PlayerController.h"
#include "Terminal.h"
#include "WispenGameManager.h"
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <thread>
#include <unistd.h>

namespace
{
std::atomic<bool> GQuit{false};
void OnSignal(int) { GQuit = true; }

constexpr float FrameSeconds = 1.0f / 60.0f;

// -frames=N: a whole number, 0 for no limit.
bool ReadFrameLimit(int64& Limit)
{
    Limit = 0;
    FString Text;
    if (!FParse::Value(FCommandLine::Get(), "-frames=", Text))
        return true;
    char* End = nullptr;
    const long long N = std::strtoll(*Text, &End, 10);
    if (Text.IsEmpty() || *End != '\0' || N < 0)
        return false;
    Limit = N;
    return true;
}

// Draws the board and the latest notices: redrawn in place on a terminal, printed as plain
// lines otherwise.
class FScreen
{
public:
    explicit FScreen(bool bInPlace) : bInPlace(bInPlace) {}

    void OnNotice(const FString& Text)
    {
        if (!bInPlace)
        {
            std::printf("%s\n", *Text);
            return;
        }
        Notices.push_back(Text);
        if (Notices.size() > 8)
            Notices.pop_front();
        bDirty = true;
    }

    void EndFrame(UWorld* World)
    {
        const bool bBoardChanged = FBoardView::TakeChanged();
        if (!bBoardChanged && !bDirty)
            return;
        bDirty = false;
        auto* Game = static_cast<AWispenGameManager*>(
            UGameplayStatics::GetActorOfClass(World, AWispenGameManager::StaticClass()));
        auto* Board =
            static_cast<ABoardManager*>(UGameplayStatics::GetActorOfClass(World, ABoardManager::StaticClass()));
        const APlayerBattleState* Me = Game ? Game->getBattleState(true) : nullptr;
        const TArray<FString> Lines =
            Game ? FBoardView::Render(Board, Game->IsPlayer1Side, Me ? Me->PlayerId : Game->LocalPlayerId)
                 : TArray<FString>();
        if (bInPlace)
        {
            std::printf("\x1b[H\x1b[2J");
            for (const FString& L : Lines)
                std::printf("  %s\n", *L);
            std::printf("\n  arrows: move   Enter: yes   Esc/Backspace: no   1-8: item   w/a/s/d: aim   q: quit\n\n");
            for (const FString& N : Notices)
                std::printf("%s\n", *N);
        }
        else if (bBoardChanged && Lines.Num() > 0)
        {
            for (const FString& L : Lines)
                std::printf("| %s |\n", *L);
        }
        std::fflush(stdout);
    }

private:
    bool bInPlace;
    bool bDirty = false;
    std::deque<FString> Notices;
};
} // namespace

int main(int argc, char** argv)
{
    const FString CommandLine = FCommandLine::BuildFromArgs(argc, argv);
    FCommandLine::Set(*CommandLine);
    int64 FrameLimit = 0;
    if (!ReadFrameLimit(FrameLimit))
    {
        std::fprintf(stderr, "Wispen: -frames= needs a whole number of frames, 0 or more\n");
        return 2;
    }
    const bool bHeadless = FParse::Param(FCommandLine::Get(), "headless");
    const bool bOnline = FParse::Param(FCommandLine::Get(), "online");
    // -headset=simulated: a simulated headset whose gaze follows the cursor square.
    FString Headset;
    if (FParse::Value(FCommandLine::Get(), "-headset=", Headset))
    {
        if (Headset != "simulated")
        {
            std::fprintf(stderr, "Wispen: -headset= takes simulated\n");
            return 2;
        }
        FHeadMountedDisplay::InstallSimulatedFove();
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    // Headless offline runs are unpaced, on a clock that advances exactly one frame per frame.
    // Online both machines keep the system clock, so that they agree on the time of each phase.
    const bool bOwnClock = bHeadless && !bOnline;
    FManualClock HeadlessClock(FDateTime::UtcNow().GetTicks());
    if (bOwnClock)
        FClock::Set(&HeadlessClock);

    FTerminalKeys Keys;
    const bool bInteractive = !bHeadless && Keys.IsActive() && isatty(STDOUT_FILENO);
    FScreen Screen(bInteractive);

    FEngineLoop::PreInit(CommandLine);
    GEngine->OnMessageAdded = [&Screen](const FOnScreenMessage& M) { Screen.OnNotice(M.Text); };

    FEngineLoop Loop;
    UWorld* World = Loop.StartWorld(WispenContent::MakeDefaultLevel());
    APlayerController* Player = World->GetFirstPlayerController();

    using Clock = std::chrono::steady_clock;
    const auto Frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FrameSeconds));
    auto Next = Clock::now();
    std::vector<FKey> Held;
    for (int64 N = 0; !GQuit && (FrameLimit == 0 || N < FrameLimit); ++N)
    {
        // A typed key is pressed for one frame, then released.
        for (const FKey& K : Held)
            Player->InputKey(K, IE_Released);
        bool bQuit = false;
        int ItemChoice = -1;
        Held = bInteractive ? Keys.Read(bQuit, ItemChoice) : std::vector<FKey>();
        for (const FKey& K : Held)
            Player->InputKey(K, IE_Pressed);
        if (bQuit)
        {
            if (AMatchDirector* Director = AMatchDirector::Find(World))
                Director->EndRun();
            break;
        }
        if (AMatchDirector* Director = AMatchDirector::Find(World); Director && ItemChoice >= 0)
            Director->ChooseItem(ItemChoice);

        if (bOwnClock)
            Loop.Tick(FrameSeconds, &HeadlessClock);
        else
        {
            Loop.Tick(FrameSeconds);
            Next += Frame;
            std::this_thread::sleep_until(Next);
        }
        Screen.EndFrame(World);

        // The director ends the run: a finished unattended or online match, or one that cannot go on.
        if (const AMatchDirector* Director = AMatchDirector::Find(World); Director && Director->IsRunOver())
            break;
    }
    int ExitCode = 0;
    FString Reason;
    if (AMatchDirector* Director = AMatchDirector::Find(World))
    {
        if (GQuit)
            Director->EndRun();
        ExitCode = Director->ExitCode;
        Reason = Director->EndReason;
        if (Director->bHeadset && Director->bOnline)
            std::printf("Received %d headset samples from the opponent\n", Director->GetReceivedSampleCount());
    }
    Loop.EndWorld();
    FClock::Set(nullptr);
    FHeadMountedDisplay::UninstallSimulatedFove();
    if (ExitCode != 0)
        std::fprintf(stderr, "Wispen: %s\n", *Reason);
    return ExitCode;
}
