// The game executable: boots the engine, loads the default level and runs frames.
#include "CommandLine.h"
#include "DefaultLevel.h"
#include "EngineLoop.h"
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace
{
std::atomic<bool> GQuit{false};
void OnSignal(int) { GQuit = true; }

constexpr float FrameSeconds = 1.0f / 60.0f;

// -frames=N: a positive count, or 0 for no limit.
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

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    // Headless runs are unpaced, on a clock that advances exactly one frame per frame.
    FManualClock HeadlessClock(FDateTime::UtcNow().GetTicks());
    if (bHeadless)
        FClock::Set(&HeadlessClock);

    FEngineLoop::PreInit(CommandLine);
    GEngine->OnMessageAdded = [](const FOnScreenMessage& M) { std::printf("%s\n", *M.Text); };

    FEngineLoop Loop;
    Loop.StartWorld(WispenContent::MakeDefaultLevel());

    using Clock = std::chrono::steady_clock;
    const auto Frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FrameSeconds));
    auto Next = Clock::now();
    for (int64 N = 0; !GQuit && (FrameLimit == 0 || N < FrameLimit); ++N)
    {
        if (bHeadless)
            Loop.Tick(FrameSeconds, &HeadlessClock);
        else
        {
            Loop.Tick(FrameSeconds);
            Next += Frame;
            std::this_thread::sleep_until(Next);
        }
    }
    Loop.EndWorld();
    FClock::Set(nullptr);
    return 0;
}
