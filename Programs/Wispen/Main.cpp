// The game executable: boots the engine, loads the default level and runs frames.
#include "BoardView.h"
#include "CommandLine.h"
#include "DefaultLevel.h"
#include "EngineLoop.h"
#include "GameplayStatics.h"
#include "HeadMountedDisplay.h"
#include "MatchDirector.h"
#include "PlayerController.h"
#include "OpponentGaze.h"
#include "Options.h"
#include "Screen.h"
#include "Terminal.h"
#include "WispenGameManager.h"
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace
{
std::atomic<bool> GQuit{false};
void OnSignal(int) { GQuit = true; }

constexpr float FrameSeconds = 1.0f / 60.0f;
} // namespace

int main(int argc, char** argv)
{
    const FString CommandLine = FCommandLine::BuildFromArgs(argc, argv);
    FCommandLine::Set(*CommandLine);
    int64 FrameLimit = 0; // -frames=N: 0 for no limit
    if (std::string Error;
        !WispenOptions::ReadWholeNumber(FCommandLine::Get(), "-frames=", 0, INT64_MAX, 0, FrameLimit, Error))
    {
        std::fprintf(stderr, "Wispen: %s\n", Error.c_str());
        return EMatchExit::BadOption;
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
            return EMatchExit::BadOption;
        }
        FHeadMountedDisplay::InstallSimulatedFove();
    }

    for (int Signal : {SIGINT, SIGTERM, SIGQUIT, SIGHUP})
        std::signal(Signal, OnSignal);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    // Headless offline runs are unpaced, on a clock that advances exactly one frame per frame.
    // Online both machines keep the system clock, so that they agree on the time of each phase.
    const bool bOwnClock = bHeadless && !bOnline;
    FManualClock HeadlessClock(FDateTime::UtcNow().GetTicks());
    if (bOwnClock)
        FClock::Set(&HeadlessClock);

    // A terminal that refuses raw mode is left as it was: plain lines for an unattended run,
    // otherwise no game.
    FTerminal Terminal;
    std::string TerminalError;
    if (!bHeadless && Terminal.Enter(TerminalError) == FTerminal::EResult::Failed)
    {
        if (!FParse::Param(FCommandLine::Get(), "autoplay"))
        {
            std::fprintf(stderr, "Wispen: cannot play on this terminal: %s\n", TerminalError.c_str());
            return EMatchExit::NoTerminal;
        }
        std::fprintf(stderr, "Wispen: %s; showing plain lines\n", TerminalError.c_str());
    }
    const bool bInteractive = Terminal.IsActive();
    FScreen Screen(bInteractive);
    if (bInteractive)
    {
        FTerminalSignals::Install();
        if (int Rows = 0, Cols = 0; FTerminal::Size(Rows, Cols))
            Screen.SetSize(Rows, Cols);
    }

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
        if (bInteractive)
        {
            // Ctrl-Z stops here; a resume takes raw mode again and redraws.
            const bool bSuspended = FTerminalSignals::TakeSuspend();
            if (bSuspended || FTerminalSignals::TakeResume())
            {
                if (!(bSuspended ? FTerminalSignals::Suspend(Terminal) : Terminal.Resume()))
                {
                    std::fprintf(stderr, "Wispen: the terminal refused raw input mode after a resume; quitting\n");
                    break;
                }
                FTerminalSignals::TakeResume();
                Screen.Invalidate();
            }
            if (int Rows = 0, Cols = 0; FTerminalSignals::TakeResize() && FTerminal::Size(Rows, Cols))
                Screen.SetSize(Rows, Cols);
        }
        const FTerminalInput Typed = Terminal.Read();
        const bool bQuit = Typed.bQuit;
        const int ItemChoice = Typed.ItemChoice;
        if (Typed.bHelp)
            Screen.ToggleHelp();
        if (Typed.Scroll)
            Screen.Scroll(Typed.Scroll);
        Held = Typed.Keys;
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
        Screen.EndFrame(World, OpponentGazeSquare(World));

        // The director ends the run: a finished unattended or online match, or one that cannot go on.
        if (const AMatchDirector* Director = AMatchDirector::Find(World); Director && Director->IsRunOver())
            break;
    }
    if (bInteractive)
    {
        Terminal.Leave();
        FTerminalSignals::Uninstall();
        std::printf("Wispen: %s\n", *Screen.LastTurn());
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
