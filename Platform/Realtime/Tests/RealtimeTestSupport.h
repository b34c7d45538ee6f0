/*
 * Runs a real server on loopback and drives it with kit clients or bare ENet peers from the test's
 * own thread. A request only starts something: the test must then pump the client or peer until a
 * condition holds, and what arrived meanwhile lies in the listener's vectors or in Received.
 * Helpers that wait for an answer note a vector's size before the request and wait for it to grow,
 * so that an older answer cannot pass for the new one.
 */
#pragma once

#include "EmptyListener.h"
#include "ExitGames/LoadBalancing/Client.h"
#include "RealtimeServer/Server.h"
#include "RealtimeWire/Enet.h"
#include "RealtimeWire/Wire.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace RealtimeTest
{
namespace LB = ExitGames::LoadBalancing;
using ExitGames::Common::Hashtable;
using ExitGames::Common::JString;
using ExitGames::Common::Object;
using namespace std::chrono_literals;

// Kit clients use it by default and raw peers authenticate with it, which puts both in one
// application where they can share rooms.
inline const char* const TestAppId = "8f14e45f-ceea-467a-9575-6d1c4a8e0b21";

struct FResult
{
    // The order of the fields matters: the listener fills them as {Code, Nr}, the reverse of the
    // callback's parameters, and both are int, so a swap would still compile.
    int Code = -1;
    int LocalNr = -1;
};

// Records every callback, with the client's state at the time.
class FRecordingListener : public FEmptyListener
{
public:
    struct FEvent
    {
        int Sender;
        uint8_t Code;
        Object Content;
    };

    // Not owned. Null until FTestClient's constructor body sets it; until then Note() records
    // nothing.
    LB::Client* Owner = nullptr;
    std::vector<int> States; // the client state at each callback, when it changed
    std::vector<int> ConnectResults;
    std::vector<std::string> ConnectTexts;
    std::vector<FResult> JoinRandomResults, CreateResults;
    std::vector<int> LeaveResults;
    std::vector<std::pair<int, std::vector<int>>> Joined;
    std::vector<std::pair<int, bool>> Left;
    std::vector<std::pair<int, int>> MasterChanges;
    std::vector<FEvent> Events;
    std::vector<int> ConnectionErrors, ClientErrors, ServerErrors;
    // Kept apart because Sync() counts the results: a push the client did not ask for must not
    // look like its answer.
    std::vector<std::vector<LB::LobbyStatsResponse>> LobbyStatsPushes, LobbyStatsResults;
    std::vector<Hashtable> RoomPropertyChanges;
    int AppStatsChanges = 0, Disconnects = 0, LobbyJoins = 0, RoomListChanges = 0;
    std::function<void()> OnAppStats; // called inside onAppStatsChanged

    void onConnectionError(int Code) override { Note(), ConnectionErrors.push_back(Code); }
    void onClientError(int Code) override { Note(), ClientErrors.push_back(Code); }
    void onWarning(int) override { Note(); }
    void onServerError(int Code) override { Note(), ServerErrors.push_back(Code); }
    void onPlayerJoinedRoom(int Nr, const std::vector<int>& Nrs, const LB::Player&) override
    {
        Note(), Joined.emplace_back(Nr, Nrs);
    }
    void onPlayerLeftRoom(int Nr, bool Inactive) override { Note(), Left.emplace_back(Nr, Inactive); }
    void onMasterClientChanged(int New, int Old) override { MasterChanges.emplace_back(New, Old); }
    void onEventReceived(int Nr, uint8_t Code, const Object& Content) override
    {
        Note(), Events.push_back(FEvent{Nr, Code, Content});
    }
    void onConnectResult(int Code, const JString& Text, const JString&, const JString&) override
    {
        // Both vectors grow together, so the text at an index belongs to the code at the same
        // index.
        Note(), ConnectResults.push_back(Code), ConnectTexts.push_back(Text.utf8());
    }
    void onDisconnected() override { Note(), ++Disconnects; }
    void onCreateRoomResult(int Nr, const Hashtable&, const Hashtable&, int Code, const JString&) override
    {
        Note(), CreateResults.push_back({Code, Nr});
    }
    void onJoinRandomRoomResult(int Nr, const Hashtable&, const Hashtable&, int Code, const JString&) override
    {
        Note(), JoinRandomResults.push_back({Code, Nr});
    }
    void onLeaveRoomResult(int Code, const JString&) override { Note(), LeaveResults.push_back(Code); }
    void onJoinedLobby() override { Note(), ++LobbyJoins; }
    void onLeftLobby() override { Note(); }
    void onLobbyStatsResult(const std::vector<LB::LobbyStatsResponse>& S) override
    {
        Note(), LobbyStatsResults.push_back(S);
    }
    void onRoomListChanged() override { Note(), ++RoomListChanges; }
    void onRoomPropertiesChange(const Hashtable& Changes) override { Note(), RoomPropertyChanges.push_back(Changes); }
    void onAppStatsChanged() override
    {
        Note(), ++AppStatsChanges;
        // Calling an empty std::function throws, and most tests set none.
        if (OnAppStats)
            OnAppStats();
    }
    void onLobbyStatsChanged(const std::vector<LB::LobbyStatsResponse>& S) override
    {
        Note(), LobbyStatsPushes.push_back(S);
    }

private:
    // Repeats are folded: callbacks in states 3, 3, 5, 3 leave 3, 5, 3. A state that comes and
    // goes between two callbacks is not seen. The test for empty must come first, as back() needs
    // an element.
    void Note()
    {
        if (Owner && (States.empty() || States.back() != Owner->getState()))
            States.push_back(Owner->getState());
    }
};

// A kit client with its recording listener.
struct FTestClient
{
    // Declared before Client so that it is built first and destroyed last: the client is given a
    // reference to it on construction.
    FRecordingListener Listener;
    LB::Client Client;

    explicit FTestClient(const char* Version = "3.2", const char* AppId = TestAppId)
        : Client(Listener, AppId, Version, LB::ConnectionProtocol::UDP, true, LB::RegionSelectionMode::DEFAULT)
    {
        // Points into this same object, which therefore has to stay where it was built; helpers
        // take it by reference or pointer.
        Listener.Owner = &Client;
    }
    LB::Client* operator->() { return &Client; }
};

// Services the clients until Done holds or the deadline passes.
inline bool PumpUntil(const std::vector<FTestClient*>& Clients, const std::function<bool()>& Done,
                      std::chrono::milliseconds Limit = 5s)
{
    // With a limit of zero the loop body does not run: nothing is serviced, Done is not asked and
    // the result is false. FRawPeer::Pump differs here.
    const auto Deadline = std::chrono::steady_clock::now() + Limit;
    while (std::chrono::steady_clock::now() < Deadline)
    {
        // A client left out of the list makes no progress, so name each one whose callbacks Done
        // depends on. An empty list simply waits, for example for the server's statistics.
        for (FTestClient* C : Clients)
            C->Client.service();
        if (Done())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

inline bool PumpUntil(std::initializer_list<FTestClient*> Clients, const std::function<bool()>& Done,
                      std::chrono::milliseconds Limit = 5s)
{
    // The explicit vector selects the other overload; without it this call would recurse.
    return PumpUntil(std::vector<FTestClient*>(Clients), Done, Limit);
}

// Levels tables nested one in the other, each but the innermost (empty) holding the next under byte key 1.
inline Hashtable NestedTable(int Levels)
{
    // Built from the inside out: Levels 3 wraps the empty table twice. Levels below 1 give the
    // same empty table as 1.
    Hashtable T;
    for (int I = 1; I < Levels; ++I)
    {
        Hashtable Outer;
        Outer.put(uint8_t(1), T);
        T = Outer;
    }
    return T;
}

// NestedTable's bytes, written by hand: count 1, byte key 1, table tag, and so on; the innermost count 0.
inline std::vector<uint8_t> NestedTableBytes(int Levels)
{
    // Levels 3 gives 5 + 5 + 2 = 12 bytes. The outermost table's own tag is not included; the
    // caller writes it in front.
    std::vector<uint8_t> Bytes;
    for (int I = 1; I < Levels; ++I)
        Bytes.insert(Bytes.end(), {1, 0, 1, 1, 9});
    Bytes.insert(Bytes.end(), {0, 0});
    return Bytes;
}

// Only the variable's presence counts, so REALTIME_TEST_LOG=0 shows the log too.
inline RealtimeServer::FServerSettings QuietSettings()
{
    RealtimeServer::FServerSettings S;
    // Port 0 lets the system choose, so the port is known only from the server once it has
    // started.
    S.Port = 0;
    // REALTIME_TEST_LOG=1 shows the server's log.
    if (!std::getenv("REALTIME_TEST_LOG"))
        S.Log = [](std::string_view) {};
    return S;
}

// A running server on a free loopback port.
class FServerTest : public ::testing::Test
{
protected:
    // ASSERT macros leave only the function they stand in, which must return void. A test that
    // cannot go on after a helper failed has to check HasFatalFailure() itself.
    void StartServer(RealtimeServer::FServerSettings Settings = QuietSettings())
    {
        Server = std::make_unique<RealtimeServer::FServer>(std::move(Settings));
        std::string Error;
        ASSERT_TRUE(Server->Start(&Error)) << Error;
    }
    void SetUp() override { StartServer(); }

    // Connects as user Name and waits for the lobby.
    void Connect(FTestClient& C, const char* Name, uint8_t ServerType = LB::ServerType::MASTER_SERVER)
    {
        ASSERT_TRUE(C->connect(LB::AuthenticationValues(), Name, Server->GetEndpoint(), ServerType));
        // A true result from connect() is only the start; requests such as the random join wait
        // for the lobby.
        ASSERT_TRUE(PumpUntil({&C}, [&] { return C->getState() == LB::PeerStates::JoinedLobby; }));
    }

    // The server handles one client's requests in order: once a later request is answered, the earlier
    // ones have taken effect.
    void Sync(FTestClient& C)
    {
        const std::size_t Before = C.Listener.LobbyStatsResults.size();
        ASSERT_TRUE(C->opLobbyStats());
        ASSERT_TRUE(PumpUntil({&C}, [&] { return C.Listener.LobbyStatsResults.size() > Before; }));
    }

    // The matchmaking the game does: join a random room of two, or create one when none matches.
    void JoinOrCreate(FTestClient& C)
    {
        // Call it from the lobby. The first of two clients finds no match and creates the room,
        // the second joins it. Any other error falls through to the last wait, which then fails at
        // its deadline.
        const std::size_t Before = C.Listener.JoinRandomResults.size();
        ASSERT_TRUE(C->opJoinRandomRoom(Hashtable(), 2));
        ASSERT_TRUE(PumpUntil({&C}, [&] { return C.Listener.JoinRandomResults.size() > Before; }));
        if (C.Listener.JoinRandomResults.back().Code == LB::ErrorCode::NO_MATCH_FOUND)
        {
            LB::RoomOptions Options;
            // The same size as the random join asks for, so that the next caller can match this
            // room.
            Options.maxPlayers = 2;
            ASSERT_TRUE(C->opCreateRoom(JString(), Options));
        }
        ASSERT_TRUE(PumpUntil({&C}, [&] { return C->getState() == LB::PeerStates::Joined; }));
    }

    // Outlives the members of a derived fixture. One whose log callback writes to its own members
    // must reset the server in TearDown.
    std::unique_ptr<RealtimeServer::FServer> Server;
};

// A bare ENet peer that speaks the wire format directly, to send what no kit client would.
class FRawPeer
{
public:
    explicit FRawPeer(uint16_t Port)
    {
        RealtimeWire::InitializeEnet();
        Host = enet_host_create(nullptr, 1, RealtimeWire::ChannelCount, 0, 0);
        ENetAddress Address;
        enet_address_set_host(&Address, "127.0.0.1");
        Address.port = Port;
        // Only begins the handshake, which proceeds while Pump services the host; call
        // WaitConnected() before sending.
        Peer = enet_host_connect(Host, &Address, RealtimeWire::ChannelCount, 0);
    }
    // ENet tells the other side nothing here, so the server would notice only by timeout. Call
    // Disconnect() first where a test counts connections.
    ~FRawPeer() { enet_host_destroy(Host); }

    bool WaitConnected()
    {
        return Pump([this] { return Connected; });
    }
    // Says goodbye and waits for the server's acknowledgement.
    bool Disconnect()
    {
        // ENet discards packets still queued for the peer at this point, so wait for the answers
        // that matter beforehand.
        enet_peer_disconnect(Peer, RealtimeWire::DisconnectReason::ClientDisconnect);
        return Pump([this] { return Disconnected; });
    }
    void SendBytes(const std::vector<uint8_t>& Bytes)
    {
        // ENet copies the bytes into the packet. Reliable packets on one channel arrive in the
        // order sent, which lets a test use a last message as an end marker.
        enet_peer_send(Peer, 0, enet_packet_create(Bytes.data(), Bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(Host);
    }
    void SendRequest(uint8_t Op, Hashtable Params)
    {
        RealtimeWire::FMessage M;
        M.Code = Op;
        // The table is taken by value, so a caller can send the same one again.
        M.Params = std::move(Params);
        std::vector<uint8_t> Bytes;
        RealtimeWire::Encode(M, Bytes);
        SendBytes(Bytes);
    }
    // Services the host at least once, then until Done holds or the deadline passes, decoding what arrives
    // into Received.
    bool Pump(const std::function<bool()>& Done, std::chrono::milliseconds Limit = 5s)
    {
        const auto Deadline = std::chrono::steady_clock::now() + Limit;
        ENetEvent Event;
        for (;;)
        {
            // The 1 ms wait stands in for a sleep. Events are drained before Done is asked, so
            // Received can hold more than Done needed.
            while (enet_host_service(Host, &Event, 1) > 0)
            {
                if (Event.type == ENET_EVENT_TYPE_CONNECT)
                    Connected = true;
                else if (Event.type == ENET_EVENT_TYPE_DISCONNECT)
                    Connected = false, Disconnected = true;
                else if (Event.type == ENET_EVENT_TYPE_RECEIVE)
                {
                    RealtimeWire::FMessage M;
                    if (RealtimeWire::Decode(Event.packet->data, Event.packet->dataLength, M) ==
                        RealtimeWire::EDecodeError::None)
                        Received.push_back(std::move(M));
                    // A received packet belongs to the receiver and is released whether or not it
                    // decoded; one that did not decode leaves no trace in Received.
                    enet_packet_destroy(Event.packet);
                }
            }
            if (Done())
                return true;
            if (std::chrono::steady_clock::now() >= Deadline)
                return false;
        }
    }

    bool Connected = false;
    // Needed beside Connected, which is false both before the connection and after it.
    bool Disconnected = false;
    // Grows until the test clears it; do so before repeating an operation, or a search finds the
    // earlier answer.
    std::vector<RealtimeWire::FMessage> Received;

private:
    ENetHost* Host = nullptr;
    ENetPeer* Peer = nullptr;
};
} // namespace RealtimeTest
