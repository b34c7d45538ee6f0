// The game executable: boots the engine, loads the default level and runs frames.
#include "CommandLine.h"
#include "DefaultLevel.h"
#include "EngineLoop.h"
#include "HeadMountedDisplay.h"
#include "LastWords.h"
#include "MatchDirector.h"
#include "OpponentGaze.h"
#include "Options.h"
#include "PlayerController.h"
#include "Screen.h"
#include "Terminal.h"
#include "TerminalText.h"
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace
{
std::atomic<bool> GQuit{false};
void OnSignal(int) { GQuit = true; }

constexpr float FrameSeconds = 1.0f / 60.0f;

struct FRunOptions
{
    int64 FrameLimit = 0; // -frames=N: 0 for no limit
    bool bHeadless = false;
    bool bOnline = false;
    bool bAutoplay = false;
    bool bVerbose = false;
    bool bHeadset = false; // -headset=simulated
};

// Reads and checks the command line. Returns the exit code when the run ends here (the help, a
// bad option), else -1.
int ReadOptions(int Argc, char** Argv, FRunOptions& O)
{
    FCommandLine::Set(*FCommandLine::BuildFromArgs(Argc, Argv));
    const char* Line = FCommandLine::Get();
    if (WispenOptions::WantsHelp(Line))
    {
        std::fputs(WispenOptions::Help().c_str(), stdout);
        return EMatchExit::HelpShown;
    }
    if (std::string Error;
        !WispenOptions::Check(Argc, Argv, Line, Error) ||
        !WispenOptions::ReadWholeNumber(Line, WispenOptions::Row("-frames="), 0, O.FrameLimit, Error))
    {
        std::fprintf(stderr, "Wispen: %s\n", Error.c_str());
        return EMatchExit::BadOption;
    }
    O.bHeadless = FParse::Param(Line, "headless");
    O.bOnline = FParse::Param(Line, "online");
    O.bAutoplay = FParse::Param(Line, "autoplay");
    O.bVerbose = FParse::Param(Line, "verbose");
    FString Headset; // checked: the one device there is
    O.bHeadset = FParse::Value(Line, "-headset=", Headset);
    return -1;
}

// Why the frame loop stopped.
enum class EStop
{
    RunOver,         // the director ended the run
    Quit,            // q
    Signal,          // Ctrl-C, Ctrl-\, SIGTERM, SIGHUP
    TerminalLost,    // the terminal's input ended or failed
    TerminalRefused, // raw mode was refused after a resume
    FrameLimit,      // -frames=N
};

// One run of the game: the terminal (or plain lines), the world and its frames.
class FRun
{
public:
    explicit FRun(const FRunOptions& InOptions) : Options(InOptions), Screen(false) {}

    // Raw mode, or plain lines; returns the exit code when the run cannot go on, else -1.
    int EnterTerminal();
    void StartWorld();
    // Plays frames until the run ends.
    void Play();
    // Gives the terminal back, says how the run ended, and returns the exit code.
    int Finish();

private:
    bool TakeTerminalSignals();
    bool ApplyInput(const FTerminalInput& Typed);
    void TickWorld();
    bool IsOver(int64 Frame);

    FRunOptions Options;
    // Headless offline runs are unpaced, on a clock that advances exactly one frame per frame.
    // Online both machines keep the system clock, so that they agree on the time of each phase.
    FManualClock HeadlessClock{FDateTime::UtcNow().GetTicks()};
    bool bOwnClock = false;
    FTerminal Terminal;
    bool bInteractive = false;
    FScreen Screen;
    FEngineLoop Loop;
    UWorld* World = nullptr;
    APlayerController* Player = nullptr;
    std::vector<FKey> Held;
    using FWallClock = std::chrono::steady_clock;
    FWallClock::time_point Next = FWallClock::now();
    EStop Stop = EStop::RunOver;
};

int FRun::EnterTerminal()
{
    bOwnClock = Options.bHeadless && !Options.bOnline;
    if (bOwnClock)
        FClock::Set(&HeadlessClock);
    // A terminal that refuses raw mode is left as it was: plain lines for an unattended run,
    // otherwise no game.
    std::string Error;
    if (!Options.bHeadless && Terminal.Enter(Error) == FTerminal::EResult::Failed)
    {
        if (!Options.bAutoplay)
        {
            std::fprintf(stderr, "Wispen: cannot play on this terminal: %s\n", Error.c_str());
            return EMatchExit::NoTerminal;
        }
        std::fprintf(stderr, "Wispen: %s; showing plain lines\n", Error.c_str());
    }
    bInteractive = Terminal.IsActive();
    Screen = FScreen(bInteractive, Options.bVerbose);
    if (bInteractive)
    {
        FTerminalSignals::Install();
        Screen.SetOutput([this](std::string Frame) { Terminal.Frame(std::move(Frame)); });
        if (int Rows = 0, Cols = 0; FTerminal::Size(Rows, Cols))
            Screen.SetSize(Rows, Cols);
    }
    return -1;
}

void FRun::StartWorld()
{
    if (Options.bHeadset)
        FHeadMountedDisplay::InstallSimulatedFove();
    FEngineLoop::PreInit(FCommandLine::Get());
    GEngine->OnMessageAdded = [this](const FOnScreenMessage& M) { Screen.OnNotice(M.Text); };
    World = Loop.StartWorld(WispenContent::MakeDefaultLevel());
    Player = World->GetFirstPlayerController();
}

// Ctrl-Z stops here; a resume takes raw mode again and redraws. False when the terminal refused
// raw mode on the way back.
bool FRun::TakeTerminalSignals()
{
    const bool bSuspended = FTerminalSignals::TakeSuspend();
    if (bSuspended || FTerminalSignals::TakeResume())
    {
        if (!(bSuspended ? FTerminalSignals::Suspend(Terminal) : Terminal.Resume()))
            return false;
        FTerminalSignals::TakeResume();
        Screen.Invalidate();
        // Offline the stopped time does not count: the frames go on from now, not in a burst
        // that catches up with the wall clock. Online the system clock is the match's clock.
        if (!Options.bOnline)
            Next = FWallClock::now();
    }
    if (int Rows = 0, Cols = 0; FTerminalSignals::TakeResize() && FTerminal::Size(Rows, Cols))
        Screen.SetSize(Rows, Cols);
    return true;
}

// The keys typed since the last frame; false when the player quits.
bool FRun::ApplyInput(const FTerminalInput& Typed)
{
    if (Typed.bHelp)
        Screen.ToggleHelp();
    if (Typed.bToggleLog)
        Screen.ToggleLog();
    if (Typed.Scroll)
        Screen.Scroll(Typed.Scroll);
    // A typed key is pressed for one frame, then released.
    Held = Typed.Keys;
    for (const FKey& K : Held)
        Player->InputKey(K, IE_Pressed);
    if (Typed.bQuit)
        return false;
    if (AMatchDirector* Director = AMatchDirector::Find(World); Director && Typed.ItemChoice >= 0)
        Director->ChooseItem(Typed.ItemChoice);
    return true;
}

void FRun::TickWorld()
{
    if (bOwnClock)
    {
        Loop.Tick(FrameSeconds, &HeadlessClock);
        return;
    }
    Loop.Tick(FrameSeconds);
    Next += std::chrono::duration_cast<FWallClock::duration>(std::chrono::duration<double>(FrameSeconds));
    std::this_thread::sleep_until(Next);
}

bool FRun::IsOver(int64 Frame)
{
    if (Terminal.IsLost())
        Stop = EStop::TerminalLost;
    else if (const AMatchDirector* Director = AMatchDirector::Find(World); Director && Director->IsRunOver())
        Stop = EStop::RunOver; // a finished unattended or online match, or one that cannot go on
    else if (Options.FrameLimit != 0 && Frame + 1 >= Options.FrameLimit)
        Stop = EStop::FrameLimit;
    else
        return false;
    return true;
}

void FRun::Play()
{
    for (int64 N = 0;; ++N)
    {
        if (GQuit)
        {
            Stop = EStop::Signal;
            return;
        }
        for (const FKey& K : Held)
            Player->InputKey(K, IE_Released);
        if (bInteractive && !TakeTerminalSignals())
        {
            Stop = EStop::TerminalRefused;
            return;
        }
        const FTerminalInput Typed = Terminal.Read();
        if (Typed.bLost)
        {
            Stop = EStop::TerminalLost;
            return;
        }
        if (!ApplyInput(Typed))
        {
            Stop = EStop::Quit;
            return;
        }
        TickWorld();
        Screen.EndFrame(World, OpponentGazeSquare(World));
        Terminal.Flush();
        if (IsOver(N))
            return;
    }
}

int FRun::Finish()
{
    if (bInteractive)
    {
        Terminal.Leave(); // nothing when the terminal is gone
        FTerminalSignals::Uninstall();
    }
    FRunEnding Ending;
    Ending.Result = *Screen.Result();
    if (AMatchDirector* Director = AMatchDirector::Find(World))
    {
        // The player or the terminal stops the run: online, the connection is closed first.
        if (Stop != EStop::RunOver && Stop != EStop::FrameLimit)
            Director->EndRun();
        Ending.ExitCode = Director->ExitCode;
        Ending.Reason = *Director->EndReason;
        if (!bInteractive && Director->bHeadset && Director->bOnline)
            std::printf("Received %d headset samples from the opponent\n", Director->GetReceivedSampleCount());
    }
    if (Stop == EStop::FrameLimit)
        Ending.Reason = "Stopped after " + std::to_string(Options.FrameLimit) + " frames";
    else if (Stop == EStop::TerminalRefused)
    {
        Ending.ExitCode = EMatchExit::NoTerminal;
        Ending.Reason = "The terminal refused raw input mode after a resume";
    }
    Loop.EndWorld();
    FClock::Set(nullptr);
    FHeadMountedDisplay::UninstallSimulatedFove();
    // After the terminal is given back, one line says how the run ended; plain output says it
    // for a failure only, on standard error.
    if (bInteractive && Stop != EStop::TerminalLost)
        std::fprintf(Ending.ExitCode ? stderr : stdout, "%s\n", LastWords(Ending).c_str());
    else if (!bInteractive && Ending.ExitCode != 0)
        std::fprintf(stderr, "Wispen: %s\n", TerminalText::Visible(Ending.Reason).c_str());
    return Ending.ExitCode;
}
} // namespace

int main(int argc, char** argv)
{
    FRunOptions Options;
    if (const int Code = ReadOptions(argc, argv, Options); Code >= 0)
        return Code;
    for (int Signal : {SIGINT, SIGTERM, SIGQUIT, SIGHUP})
        std::signal(Signal, OnSignal);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    FRun Run(Options);
    if (const int Code = Run.EnterTerminal(); Code >= 0)
        return Code;
    Run.StartWorld();
    Run.Play();
    return Run.Finish();
}
