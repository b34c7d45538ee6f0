// The HTTP module's bounds on an answer: its size and its speed, against the local server.
#include "AllocationCount.h"
#include "GarbageCollection.h"
#include "WebApiTestSupport.h"
#include <algorithm>

namespace
{
class WebApiHttpBounds : public ::testing::Test
{
protected:
    struct FOutcome
    {
        TArray<FString> Events;
        FString Content;
        double Seconds = 0;
        long long Peak = 0; // the most bytes held through operator new at once, over the start
    };
    // One request on the endpoint, which lives on (as it would in a game) with what it holds.
    FOutcome Run(const std::string& Path)
    {
        Api->UrlElements = {Server.Url(Path)};
        const TKeptForTest R(UWebApiEventRecorder::BindTo(Api));
        FOutcome Out;
        AllocationCount::MarkPeak();
        const auto Started = std::chrono::steady_clock::now();
        EXPECT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
        EXPECT_TRUE(FramesUntil(W, [&] { return R->Completions == 1; })) << Path;
        Out.Peak = AllocationCount::PeakSinceMark();
        Out.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Started).count();
        Out.Events = R->MainEvents();
        if (auto* Text = Cast<UWebApiResponseBodyString>(R->LastResponse))
            Out.Content = Text->ResponseContent;
        return Out;
    }

    FWebApiTestWorld W;
    FLocalHttpServer Server;
    TKeptForTest<UWebApi> Api{UWebApi::Create(nullptr, UWebApi::StaticClass())};
};
} // namespace

TEST_F(WebApiHttpBounds, AnAnswerOverTheMaximumSizeFailsWithItsStatusAndIsFreed)
{
    constexpr int64 MiB = 1 << 20;
    struct FRow
    {
        const char* Path;
        int64 MaxBytes; // headers and body
        const char* End;
        const char* Content;
    };
    const FRow Rows[] = {
        {"/text/hello", 4096, "success 200", "hello"},
        {"/text/hello", 20, "failure 200", ""}, // over it within the headers, after the status line
        {"/endless", MiB, "failure 200", ""},
    };
    Run("/"); // the first request sets up what every later one shares
    for (const FRow& Row : Rows)
    {
        const FScopedHttpBounds Bounds(FHttpBounds{.MaxResponseBytes = Row.MaxBytes});
        const FScopedLogCapture Log;
        const FAllocatedBytesSince Memory;
        const FOutcome Got = Run(Row.Path);
        EXPECT_EQ(Got.Events, Texts({"start", "progress 0 0", Row.End, "completed"})) << Row.Path;
        EXPECT_EQ(Got.Content.Len(), FString(Row.Content).Len()) << Row.Path; // a body in full would not print well
        EXPECT_EQ(Got.Content.Left(16), Row.Content) << Row.Path;
        const bool bOver = FString(Row.End).StartsWith("failure");
        const FString Line =
            FString::Printf("failed with status 200: the response is larger than the limit of %lld bytes",
                            static_cast<long long>(Row.MaxBytes));
        EXPECT_EQ(Log.With(Line).size(), bOver ? 1u : 0u) << Row.Path;
        // Never much more than the limit in memory (the body's buffer grows by doubling), and
        // nothing of it once the answer has been reported and dropped.
        if (AllocationCount::bCounting)
        {
            EXPECT_LT(Got.Peak, 2 * Row.MaxBytes + MiB) << Row.Path;
        }
        ASSERT_TRUE(Server.WaitUntilAnswered()); // the server, in this process, lets go of its side
        CollectGarbage();
        EXPECT_LT(Memory.Growth(), 64 * 1024) << Row.Path;
    }
}

TEST_F(WebApiHttpBounds, TooFewBytesInTheLowSpeedWindowFailTheRequest)
{
    constexpr float Window = 1.f;
    struct FRow
    {
        const char* Path;
        const char* End;
        size_t ContentBytes;
    };
    const FRow Rows[] = {
        {"/paced/1/1000", "failure 200", 0},     // one byte a second: ends after one window
        {"/paced/100/100", "success 200", 2500}, // 1,000 bytes a second for 2.5 s: runs to its end
    };
    // Timeouts far away, so only the low-speed limit can end the trickle early.
    const FScopedHttpBounds Bounds(FHttpBounds{
        .ConnectionSeconds = 20.f, .ActivitySeconds = 20.f, .LowSpeedBytes = 16, .LowSpeedSeconds = Window});
    for (const FRow& Row : Rows)
    {
        const FScopedLogCapture Log;
        const FOutcome Got = Run(Row.Path);
        EXPECT_EQ(Got.Events, Texts({"start", "progress 0 0", Row.End, "completed"})) << Row.Path;
        EXPECT_EQ(Got.Content.Len(), static_cast<int32>(Row.ContentBytes)) << Row.Path;
        const bool bTooSlow = FString(Row.End).StartsWith("failure");
        EXPECT_EQ(Log.With("below the low-speed limit of 16").size(), bTooSlow ? 1u : 0u) << Row.Path;
        if (bTooSlow)
        {
            EXPECT_GE(Got.Seconds, Window);
            EXPECT_LT(Got.Seconds, Window + 4.0);
        }
    }
}
