#pragma once
// The default level online against a real local server, on the test world's clock, with a raw
// opponent that the test steers: for the director's and the front end's online tests.
#include "BoardView.h"
#include "CommandLine.h"
#include "DefaultLevel.h"
#include "EmptyListener.h"
#include "ExitGames/LoadBalancing/Client.h"
#include "MatchDirector.h"
#include "RealtimeServer/Server.h"
#include "TestWorld.h"
#include "WispenNetworkManager.h"
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace OnlineLevelTest
{
namespace LB = ExitGames::LoadBalancing;
inline const char* const AppId = "wispen-director-test";

// An opponent that enters the room through the real server and says nothing unless told to. With
// bAnswer it answers each request as an honest peer does: at once, with the request's arguments.
class FRawPeer : public RealtimeTest::FEmptyListener
{
public:
    explicit FRawPeer(const std::string& Endpoint) : Client(*this, AppId, "3.2")
    {
        Client.connect(LB::AuthenticationValues(), "Silent", Endpoint.c_str(), LB::ServerType::MASTER_SERVER);
    }
    void onConnectResult(int Error, const JString&, const JString&, const JString&) override
    {
        bConnected = Error == 0;
    }
    void onCreateRoomResult(int, const Hashtable&, const Hashtable&, int Error, const JString&) override
    {
        bInRoom = Error == 0;
    }
    void onJoinRandomRoomResult(int, const Hashtable&, const Hashtable&, int Error, const JString&) override
    {
        bInRoom = Error == 0;
        bNoMatch = Error == LB::ErrorCode::NO_MATCH_FOUND;
    }
    static constexpr uint8_t Request = 16, Response = 32, Publish = 48;
    void onEventReceived(int, uint8_t Code, const Object& Content) override
    {
        const Hashtable* Table = Content.getIf<Hashtable>();
        if (Code != Request || !Table)
            return;
        LastRequest = *Table;
        ++Requests;
        if (bAnswer)
            AnswerLast();
    }
    // Answers the last request received.
    void AnswerLast() { Client.opRaiseEvent(true, LastRequest, Response); }
    // A command of the game protocol: key 1 the command, then its arguments.
    void Send(uint8_t Code, uint8_t Command)
    {
        Hashtable Table;
        Table.put(uint8_t(1), Object(Command));
        Client.opRaiseEvent(true, Table, Code);
    }
    bool bConnected = false, bInRoom = false, bNoMatch = false, bAnswer = false;
    int Requests = 0; // requests received from the game
    Hashtable LastRequest;
    LB::Client Client;
};

class FOnlineLevel : public ::testing::Test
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
        FEngineLoop::PreInit(FString::Printf("-online -server=%s -PhotonAppId=%s", Endpoint.c_str(), AppId));
        FBoardView::Reset();
        return WispenContent::MakeDefaultLevel();
    }
    explicit FOnlineLevel(RealtimeServer::FServerSettings Settings = {})
        : Server(StartServer(std::move(Settings))), W(Level(Server->GetEndpoint()))
    {
        // The test world starts with an empty command line: the actors are set as the level's
        // set-up would have set them, before the first frame.
        FCommandLine::Set(*FString::Printf("-PhotonAppId=%s", AppId));
        AWispenNetworkManager* Network = W.First<AWispenNetworkManager>();
        Network->OfflineMode = false;
        Network->LocalServerMode = true;
        Network->LocalServerIP = FString(Server->GetEndpoint());
        W.First<AMatchDirector>()->bOnline = true;
    }
    ~FOnlineLevel() override { FCommandLine::Set(""); }
    // Runs frames without any passing of time (none with bFrames false), and services the peer,
    // until Done holds, for at most 5 s of real time.
    template<typename F>
    bool Until(F Done, bool bFrames = true)
    {
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!Done())
        {
            if (std::chrono::steady_clock::now() > Deadline)
                return false;
            if (bFrames)
                W.FrameAtSameTime();
            if (Peer)
                Peer->Client.service();
        }
        return true;
    }
    // The peer in a room of its own, before the director's first frame.
    void PeerMakesTheRoom()
    {
        Peer = std::make_unique<FRawPeer>(Server->GetEndpoint());
        ASSERT_TRUE(Until([&] { return Peer->bConnected; }, false));
        Peer->Client.opJoinRandomRoom(ExitGames::Common::Hashtable(), 2);
        ASSERT_TRUE(Until([&] { return Peer->bNoMatch; }, false));
        LB::RoomOptions Options;
        Options.maxPlayers = 2;
        Peer->Client.opCreateRoom(ExitGames::Common::JString(), Options);
        ASSERT_TRUE(Until([&] { return Peer->bInRoom; }, false));
    }
    // The peer joins the room in which the director waits.
    void PeerJoins()
    {
        ASSERT_TRUE(Until([&] { return W.Shown("[INFO] Waiting for an opponent"); }));
        Peer = std::make_unique<FRawPeer>(Server->GetEndpoint());
        ASSERT_TRUE(Until([&] { return Peer->bConnected; }));
        Peer->Client.opJoinRandomRoom(ExitGames::Common::Hashtable(), 2);
        ASSERT_TRUE(Until([&] { return Peer->bInRoom; }));
    }
    // The peer, as master, asks for a phase to run now; true once the game shows it.
    bool PeerAsksForPhase(ENetworkSequence Phase)
    {
        using O = ExitGames::Common::Object;
        ExitGames::Common::Hashtable Request;
        Request.put(uint8_t(1), O(uint8_t(1)));
        Request.put(uint8_t(2), O(int32_t(Phase)));
        Request.put(uint8_t(3), O(int64_t(FDateTime::UtcNow().GetTicks())));
        Request.put(uint8_t(4), O(int64_t(FDateTime::UtcNow().GetTicks())));
        Peer->Client.opRaiseEvent(true, Request, 16);
        const FString Shown = "[INFO] Phase " + StaticEnum<ENetworkSequence>()->GetNameStringByValue(int64(Phase));
        return Until([&] { return W.Shown(Shown); });
    }

    std::unique_ptr<RealtimeServer::FServer> Server;
    FTestWorld W;
    std::unique_ptr<FRawPeer> Peer;
};
} // namespace OnlineLevelTest
