#include "BoardView.h"
#include "CommandLine.h"
#include "DefaultLevel.h"
#include "MatchDirector.h"
#include "RealtimeServer/Server.h"
#include "TestWorld.h"
#include "WispenNetworkManager.h"
#include <chrono>

namespace
{
// The default level online against a real local server, on the test world's clock.
class OnlineDirector : public ::testing::Test
{
protected:
    static std::unique_ptr<RealtimeServer::FServer> StartServer(RealtimeServer::FServerSettings Settings = {})
    {
        Settings.Port = 0;
        Settings.Log = [](std::string_view) {};
        auto Server = std::make_unique<RealtimeServer::FServer>(Settings);
        EXPECT_TRUE(Server->Start());
        return Server;
    }
    static FLevelDescription Level(const std::string& Endpoint)
    {
        FEngineLoop::PreInit(FString::Printf("-online -server=%s -PhotonAppId=wispen-director-test", Endpoint.c_str()));
        FBoardView::Reset();
        return WispenContent::MakeDefaultLevel();
    }
    explicit OnlineDirector(RealtimeServer::FServerSettings Settings = {})
        : Server(StartServer(std::move(Settings))), W(Level(Server->GetEndpoint()))
    {
        // The test world starts with an empty command line: the actors are set as the level's
        // set-up would have set them, before the first frame.
        FCommandLine::Set("-PhotonAppId=wispen-director-test");
        AWispenNetworkManager* Network = W.First<AWispenNetworkManager>();
        Network->OfflineMode = false;
        Network->LocalServerMode = true;
        Network->LocalServerIP = FString(Server->GetEndpoint());
        W.First<AMatchDirector>()->bOnline = true;
    }
    ~OnlineDirector() override { FCommandLine::Set(""); }
    // Runs frames without any passing of time until Done holds, for at most 5 s of real time.
    template<typename F>
    bool Until(F Done)
    {
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!Done())
        {
            if (std::chrono::steady_clock::now() > Deadline)
                return false;
            W.FrameAtSameTime();
        }
        return true;
    }

    std::unique_ptr<RealtimeServer::FServer> Server;
    FTestWorld W;
};

// A server that takes application identifiers of at most 8 bytes: the game's (20 bytes) is refused.
class RefusingServerDirector : public OnlineDirector
{
protected:
    static RealtimeServer::FServerSettings Settings()
    {
        RealtimeServer::FServerSettings S;
        S.MaxAppIdBytes = 8;
        return S;
    }
    RefusingServerDirector() : OnlineDirector(Settings()) {}
};
} // namespace

// The server's refusal reaches the player with the server's reason, not as an unreachable server.
TEST_F(RefusingServerDirector, ARefusedConnectionEndsTheRunWithTheServersReason)
{
    AMatchDirector* Director = W.First<AMatchDirector>();
    ASSERT_NE(Director, nullptr);
    ASSERT_TRUE(Until([&] { return Director->IsRunOver(); }));
    EXPECT_EQ(Director->ExitCode, EMatchExit::ServerRefused);
    const FString Prefix = "The realtime server refused the connection: ";
    EXPECT_TRUE(Director->EndReason.StartsWith(Prefix)) << *Director->EndReason;
    // The server names what it refused and its limit.
    EXPECT_TRUE(Director->EndReason.Contains("application identifier")) << *Director->EndReason;
    EXPECT_TRUE(Director->EndReason.Contains("at most 8")) << *Director->EndReason;
    EXPECT_TRUE(W.Shown("[ERROR] " + Director->EndReason));
    EXPECT_FALSE(W.Shown("[ERROR] Could not reach the realtime server"));
}

// Alone in a room, the player waits for the stated time; then the run ends with its reason.
TEST_F(OnlineDirector, AWaitWithoutAnOpponentEndsAfterTheStatedTime)
{
    AMatchDirector* Director = W.First<AMatchDirector>();
    ASSERT_NE(Director, nullptr);
    ASSERT_TRUE(Until([&] { return W.Shown("[INFO] Waiting for an opponent"); }));
    // A frame's actors see the time before the frame's own step.
    W.Frames(1, Director->MeetingSeconds - 1.f);
    W.Frames(1);
    EXPECT_FALSE(Director->IsRunOver()) << *Director->EndReason;
    W.Frames(1, 1.5f);
    W.Frames(1);
    ASSERT_TRUE(Director->IsRunOver());
    EXPECT_EQ(Director->ExitCode, EMatchExit::NoRoom);
    EXPECT_EQ(Director->EndReason, "No opponent came within 60 s");
    EXPECT_TRUE(W.Shown("[ERROR] No opponent came within 60 s"));
}
