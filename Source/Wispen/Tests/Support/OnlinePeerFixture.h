#pragma once
#include "ExitGames/LoadBalancing/Client.h"
#include "GameManagerFixture.h"
#include "RealtimeServer/Server.h"
#include <chrono>

// Online tests of the game module: a game machine on a real local server in a room with a peer.
namespace OnlineTest
{
using namespace ExitGames;
inline const char* const TestAppId = "wispen-test-app";

// The opponent's machine, reduced to a client of the kit that records what arrives.
class FPeer : public LoadBalancing::Listener
{
public:
    explicit FPeer(const std::string& Endpoint) : Client(*this, TestAppId, "3.2")
    {
        Client.connect(LoadBalancing::AuthenticationValues(), "Peer", Endpoint.c_str(),
                       LoadBalancing::ServerType::MASTER_SERVER);
    }
    struct FEvent
    {
        uint8_t Code;
        Common::Hashtable Table;
    };
    std::vector<FEvent> Events;
    bool bConnected = false, bInRoom = false, bNoMatch = false;
    int32 PlayersLeft = 0;
    LoadBalancing::Client Client;

    void Send(uint8_t Code, const Common::Hashtable& T) { Client.opRaiseEvent(true, T, Code); }
    const FEvent* Find(uint8_t Code, uint8_t Command) const
    {
        for (const FEvent& E : Events)
            if (E.Code == Code && E.Table.getValueOr<uint8_t>(uint8_t(1), 0) == Command)
                return &E;
        return nullptr;
    }

    void onConnectionError(int) override {}
    void onClientError(int) override {}
    void onWarning(int) override {}
    void onServerError(int) override {}
    void onPlayerJoinedRoom(int, const std::vector<int>&, const LoadBalancing::Player&) override {}
    void onPlayerLeftRoom(int, bool) override { ++PlayersLeft; }
    void onEventReceived(int, uint8_t Code, const Common::Object& Content) override
    {
        const Common::Hashtable* T = Content.getIf<Common::Hashtable>();
        Events.push_back({Code, T ? *T : Common::Hashtable()});
    }
    void onConnectResult(int Error, const Common::JString&, const Common::JString&, const Common::JString&) override
    {
        bConnected = Error == 0;
    }
    void onDisconnected() override {}
    void onCreateRoomResult(int, const Common::Hashtable&, const Common::Hashtable&, int E,
                            const Common::JString&) override
    {
        bInRoom = E == 0;
    }
    void onJoinOrCreateRoomResult(int, const Common::Hashtable&, const Common::Hashtable&, int,
                                  const Common::JString&) override
    {}
    void onJoinRoomResult(int, const Common::Hashtable&, const Common::Hashtable&, int, const Common::JString&) override
    {}
    void onJoinRandomRoomResult(int, const Common::Hashtable&, const Common::Hashtable&, int E,
                                const Common::JString&) override
    {
        bInRoom = E == 0;
        bNoMatch = E == LoadBalancing::ErrorCode::NO_MATCH_FOUND;
    }
    void onLeaveRoomResult(int, const Common::JString&) override {}
    void onJoinedLobby() override {}
    void onLeftLobby() override {}
    void onLobbyStatsResult(const std::vector<LoadBalancing::LobbyStatsResponse>&) override {}
    void onRoomListChanged() override {}
    void onRoomPropertiesChange(const Common::Hashtable&) override {}
    void onAppStatsChanged() override {}
    void onLobbyStatsChanged(const std::vector<LoadBalancing::LobbyStatsResponse>&) override {}
    void onDebugOutput(int, const Common::JString&) override {}
};

// A game machine on a real local server, in a room with a raw peer.
class Online : public GameManagerTest
{
protected:
    void SetUp() override
    {
        RealtimeServer::FServerSettings Settings;
        Settings.Port = 0;
        Settings.Log = [](std::string_view) {};
        Settings.StatsIntervalMs = 20;
        Server = std::make_unique<RealtimeServer::FServer>(Settings);
        ASSERT_TRUE(Server->Start());
        FCommandLine::Set(*FString::Printf("-PhotonAppId=%s", TestAppId));
        S = FirstActor<AWispenStateManager>(W);
        N = FirstActor<AWispenNetworkManager>(W);
        N->OfflineMode = false;
        N->LocalServerMode = true;
        N->LocalServerIP = FString(Server->GetEndpoint());
        if (bPeerFirst)
        {
            // The peer makes the room and is master; this machine joins it as the client.
            Peer = std::make_unique<FPeer>(Server->GetEndpoint());
            ASSERT_TRUE(Until([&] { return Peer->bConnected; }));
            Peer->Client.opJoinRandomRoom(Common::Hashtable(), 2);
            ASSERT_TRUE(Until([&] { return Peer->bNoMatch; }));
            LoadBalancing::RoomOptions Options;
            Options.maxPlayers = 2;
            Peer->Client.opCreateRoom(Common::JString(), Options);
            ASSERT_TRUE(Until([&] { return Peer->bInRoom; }));
        }
        N->PhotonConnect("Ann", FPhotonEventResult());
        ASSERT_TRUE(Until([&] { return Shown("[INFO] connected to cluster", true); }));
        N->PhotonJoinRoom(FPhotonEventResult());
        ASSERT_TRUE(Until([&] { return N->IsInRoom(); }));
        if (!bPeerFirst)
        {
            Peer = std::make_unique<FPeer>(Server->GetEndpoint());
            ASSERT_TRUE(Until([&] { return Peer->bConnected; }));
            Peer->Client.opJoinRandomRoom(Common::Hashtable(), 2);
        }
        ASSERT_TRUE(Until([&] { return Peer->bInRoom && N->GetPlayerNum() == 2; }));
        CallFunctionByName<void()>(S, FName("InitNetworkBinding"));
        CallFunctionByName<void()>(S, FName("InitGameBinding"));
        W.Frames(1);
    }
    void TearDown() override
    {
        Peer.reset();
        N->PhotonDisconnect();
        FCommandLine::Set("");
    }
    bool Shown(const char* Text, bool bPrefix = false) const { return W.Shown(Text, bPrefix); }
    void Call(const char* Name) { ASSERT_EQ(CallFunctionByName<void()>(S, FName(Name)), ECallResult::Ran) << Name; }
    // The match's stages as content reaches them: the peer's actions need the arrangement or the game.
    void ReachTheArrangement() { Call("ReadyGhostArrangement"); }
    // A phase request of the peer, which is answered at once: once its answer is back, everything
    // this machine sent before it has arrived. Its phase (Loading) is queued for now.
    void Probe()
    {
        using O = Common::Object;
        const size_t Before = Peer->Events.size();
        Peer->Send(16, Table(1, {{2, O(int32_t(ENetworkSequence::Loading))}, {4, O(int64_t(0))}}));
        ASSERT_TRUE(Until([&] {
            for (size_t I = Before; I < Peer->Events.size(); ++I)
                if (Peer->Events[I].Code == 32 && Peer->Events[I].Table.getValueOr<uint8_t>(uint8_t(1), 0) == 1)
                    return true;
            return false;
        }));
        Peer->Events.pop_back(); // the probe's answer: it comes last
    }
    // The peer publishes a headset table (unreliably, as samples go); true once content got its record.
    bool PeerPublishesHeadsetTable(const Common::Hashtable& T)
    {
        FRecordedPhases::HmdData.Empty();
        Peer->Client.opRaiseEvent(false, T, 48);
        return Until([&] { return FRecordedPhases::HmdData.Num() == 1; });
    }
    void ReachTheGame()
    {
        ReachTheArrangement();
        Call("ReadyGhostMove");
        ASSERT_EQ(CallFunctionByName<void(bool)>(S, FName("CheckTurnChange"), true), ECallResult::Ran);
    }
    // This machine, the master, makes the match's first move, and content reports its end (the
    // peer's turn comes after it); the peer's record of what arrived is cleared once the move is there.
    void MoveFirst()
    {
        GM->MoveGhost(SquareId(5, 1), SquareId(5, 2), false);
        AGhostActor* Mover = Board->FindCell(5, 2)->GhostActor;
        ASSERT_NE(Mover, nullptr);
        Mover->OnGhostMovementFinished(Mover);
        ASSERT_TRUE(Until([&] { return Peer->Find(16, 72) != nullptr; }));
        Peer->Events.clear();
    }
    // Runs frames and services the peer until Done holds, for at most 5 s of real time.
    template<typename F>
    bool Until(F Done)
    {
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!Done())
        {
            if (std::chrono::steady_clock::now() > Deadline)
                return false;
            W.Frames(1, 0.001f);
            if (Peer)
                Peer->Client.service();
        }
        return true;
    }
    static Common::Hashtable Table(uint8_t Command, std::initializer_list<std::pair<uint8_t, Common::Object>> Args)
    {
        Common::Hashtable T;
        T.put(uint8_t(1), Common::Object(Command));
        for (const auto& [K, V] : Args)
            T.put(K, V);
        return T;
    }

    bool bPeerFirst = false;
    std::unique_ptr<RealtimeServer::FServer> Server;
    std::unique_ptr<FPeer> Peer;
    AWispenStateManager* S = nullptr;
    AWispenNetworkManager* N = nullptr;
};
// The same with the peer as master: this machine is the client, player 2.
class OnlineClient : public Online
{
protected:
    OnlineClient() { bPeerFirst = true; }
};
} // namespace OnlineTest
