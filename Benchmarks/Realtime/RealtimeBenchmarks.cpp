// The kit and the local server measured against raw ENet on the same machine, and the server under the
// load of 1,000 rooms of two exchanging headset samples.
#include "EmptyListener.h"
#include "ExitGames/LoadBalancing/Client.h"
#include "RealtimeServer/Server.h"
#include "RealtimeWire/Enet.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace
{
namespace LB = ExitGames::LoadBalancing;
using ExitGames::Common::Hashtable;
using ExitGames::Common::JString;
using ExitGames::Common::Object;
using Clock = std::chrono::steady_clock;

constexpr const char* AppId = "0d5c4a3e-8b1f-4c2a-9e7d-5f6a7b8c9d0e";

RealtimeServer::FServerSettings BenchSettings()
{
    RealtimeServer::FServerSettings S;
    S.Port = 0;
    S.Log = [](std::string_view) {};
    return S;
}

// A game command like a move request: command byte and two int32 arguments.
Hashtable MoveCommand(int32_t From, int32_t To)
{
    Hashtable T;
    T.put(uint8_t(1), uint8_t(72));
    T.put(uint8_t(2), From);
    T.put(uint8_t(3), To);
    return T;
}

// A headset sample as the game publishes it: 22 entries.
Hashtable HeadsetSample(float Seed)
{
    Hashtable T;
    T.reserve(22);
    T.put(uint8_t(1), uint8_t(5));
    const char* Floats[] = {"position.x",       "position.y", "position.z",  "orientation.pitch", "orientation.yaw",
                            "orientation.roll", "left.pitch", "left.yaw",    "left.roll",         "right.pitch",
                            "right.yaw",        "right.roll", "direction.x", "direction.y",       "direction.z",
                            "lookat.x",         "lookat.y",   "lookat.z"};
    for (const char* Name : Floats)
        T.put(Name, Seed++);
    T.put("left.closed", false);
    T.put("right.closed", true);
    T.put("specified_time", int32_t(0));
    return T;
}

class FCountingListener : public RealtimeTest::FEmptyListener
{
public:
    int64_t Reliable = 0;   // code 16
    int64_t Unreliable = 0; // code 48
    int32_t LastSender = 0;
    bool PeerJoined = false;
    void onEventReceived(int Nr, uint8_t Code, const Object&) override
    {
        ++(Code == 16 ? Reliable : Unreliable);
        LastSender = Nr;
    }
    void onPlayerJoinedRoom(int, const std::vector<int>&, const Player&) override { PeerJoined = true; }
};

struct FBenchClient
{
    FCountingListener Listener;
    LB::Client Client{Listener, AppId, "3.2", LB::ConnectionProtocol::UDP, true, LB::RegionSelectionMode::DEFAULT};
};

template<class Done>
bool Pump(std::vector<FBenchClient*> Clients, Done IsDone, std::chrono::seconds Limit)
{
    const auto Deadline = Clock::now() + Limit;
    while (!IsDone())
    {
        if (Clock::now() > Deadline)
            return false;
        for (FBenchClient* C : Clients)
            C->Client.service();
    }
    return true;
}

// Two clients in one room of a fresh server.
struct FRoomOfTwo
{
    RealtimeServer::FServer Server{BenchSettings()};
    FBenchClient A, B;

    bool Start()
    {
        if (!Server.Start())
            return false;
        for (FBenchClient* C : {&A, &B})
        {
            C->Client.setAutoJoinLobby(false);
            C->Client.connect(LB::AuthenticationValues(), "bench", Server.GetEndpoint(), LB::ServerType::MASTER_SERVER);
        }
        const auto Authenticated = [this] {
            return A.Client.getState() == LB::PeerStates::Authenticated &&
                   B.Client.getState() == LB::PeerStates::Authenticated;
        };
        if (!Pump({&A, &B}, Authenticated, std::chrono::seconds(5)))
            return false;
        LB::RoomOptions Options;
        Options.maxPlayers = 2;
        A.Client.opCreateRoom("bench", Options);
        if (!Pump(
                {&A}, [this] { return A.Client.getState() == LB::PeerStates::Joined; }, std::chrono::seconds(5)))
            return false;
        B.Client.opJoinRandomRoom(Hashtable(), 2);
        return Pump(
            {&A, &B}, [this] { return B.Client.getState() == LB::PeerStates::Joined && A.Listener.PeerJoined; },
            std::chrono::seconds(5));
    }
};

// A raw ENet host that sends every packet back, on its own thread.
class FRawEcho
{
public:
    FRawEcho()
    {
        RealtimeWire::InitializeEnet();
        ENetAddress Address;
        enet_address_set_host(&Address, "127.0.0.1");
        Address.port = 0;
        Host = enet_host_create(&Address, 4, RealtimeWire::ChannelCount, 0, 0);
        ENetAddress Bound;
        enet_socket_get_address(Host->socket, &Bound);
        Port = Bound.port;
        Thread = std::thread([this] {
            ENetEvent Event;
            while (!Stop)
            {
                int Result = enet_host_service(Host, &Event, 5);
                while (Result > 0)
                {
                    if (Event.type == ENET_EVENT_TYPE_RECEIVE)
                        enet_peer_send(Event.peer, Event.channelID, Event.packet);
                    Result = enet_host_check_events(Host, &Event);
                }
                enet_host_flush(Host);
            }
        });
    }
    ~FRawEcho()
    {
        Stop = true;
        Thread.join();
        enet_host_destroy(Host);
    }
    uint16_t Port = 0;

private:
    ENetHost* Host = nullptr;
    std::atomic<bool> Stop{false};
    std::thread Thread;
};

class FRawClient
{
public:
    explicit FRawClient(uint16_t Port)
    {
        Host = enet_host_create(nullptr, 1, RealtimeWire::ChannelCount, 0, 0);
        ENetAddress Address;
        enet_address_set_host(&Address, "127.0.0.1");
        Address.port = Port;
        Peer = enet_host_connect(Host, &Address, RealtimeWire::ChannelCount, 0);
        ENetEvent Event;
        while (enet_host_service(Host, &Event, 100) >= 0 && Event.type != ENET_EVENT_TYPE_CONNECT)
        {}
    }
    ~FRawClient() { enet_host_destroy(Host); }

    // One reliable packet there and back.
    void RoundTrip(const std::vector<uint8_t>& Bytes)
    {
        enet_peer_send(Peer, 0, enet_packet_create(Bytes.data(), Bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        ENetEvent Event;
        for (;;)
        {
            if (enet_host_service(Host, &Event, 0) > 0 && Event.type == ENET_EVENT_TYPE_RECEIVE)
            {
                enet_packet_destroy(Event.packet);
                return;
            }
        }
    }

private:
    ENetHost* Host = nullptr;
    ENetPeer* Peer = nullptr;
};

// A request from A to B and B's response, through the server, beside two raw ENet round trips of a
// packet of the same size.
void BM_RequestResponseBesideRawEnet(benchmark::State& State)
{
    FRoomOfTwo Room;
    if (!Room.Start())
        return State.SkipWithError("no room of two");
    FRawEcho Echo;
    FRawClient Raw(Echo.Port);
    const std::vector<uint8_t> RawPacket(64, 7);

    double KitSeconds = 0, RawSeconds = 0;
    int32_t N = 0;
    for (auto _ : State)
    {
        const auto T0 = Clock::now();
        const int64_t Answered = Room.A.Listener.Reliable;
        Room.A.Client.opRaiseEvent(true, MoveCommand(N, N + 1), 16);
        const int64_t Asked = Room.B.Listener.Reliable;
        while (Room.B.Listener.Reliable == Asked)
        {
            Room.A.Client.service();
            Room.B.Client.service();
        }
        Room.B.Client.opRaiseEvent(true, MoveCommand(N, N + 1), 16);
        while (Room.A.Listener.Reliable == Answered)
        {
            Room.B.Client.service();
            Room.A.Client.service();
        }
        const auto T1 = Clock::now();
        Raw.RoundTrip(RawPacket);
        Raw.RoundTrip(RawPacket);
        const auto T2 = Clock::now();
        KitSeconds += std::chrono::duration<double>(T1 - T0).count();
        RawSeconds += std::chrono::duration<double>(T2 - T1).count();
        ++N;
    }
    State.counters["kit_us"] = benchmark::Counter(KitSeconds * 1e6 / N);
    State.counters["raw2_us"] = benchmark::Counter(RawSeconds * 1e6 / N);
    State.counters["ratio"] = benchmark::Counter(KitSeconds / RawSeconds);
}
BENCHMARK(BM_RequestResponseBesideRawEnet)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// 1,000 rooms of two, each player sending a headset sample ten times a second and a reliable command
// once a second, for ten seconds. Clients are serviced by a few threads; the server's own thread is timed.
void BM_ThousandRoomsOfHeadsetSamples(benchmark::State& State)
{
    constexpr int Rooms = 1000;
    constexpr int Players = 2 * Rooms;
    constexpr int Seconds = 10;
    constexpr int Threads = 6;
    for (auto _ : State)
    {
        RealtimeServer::FServer Server(BenchSettings());
        if (!Server.Start())
            return State.SkipWithError("server did not start");
        std::vector<std::unique_ptr<FBenchClient>> Clients;
        std::vector<FBenchClient*> All;
        for (int I = 0; I < Players; ++I)
        {
            Clients.push_back(std::make_unique<FBenchClient>());
            All.push_back(Clients.back().get());
            Clients.back()->Client.setAutoJoinLobby(false);
            Clients.back()->Client.connect(LB::AuthenticationValues(), "p" + std::to_string(I), Server.GetEndpoint(),
                                           LB::ServerType::MASTER_SERVER);
        }
        const auto AllIn = [&](int StateWanted, int From, int Step) {
            for (int I = From; I < Players; I += Step)
                if (Clients[I]->Client.getState() != StateWanted)
                    return false;
            return true;
        };
        if (!Pump(
                All, [&] { return AllIn(LB::PeerStates::Authenticated, 0, 1); }, std::chrono::seconds(60)))
            return State.SkipWithError("clients did not connect");
        LB::RoomOptions Options;
        Options.maxPlayers = 2;
        for (int I = 0; I < Players; I += 2)
            Clients[I]->Client.opCreateRoom(JString(), Options);
        if (!Pump(
                All, [&] { return AllIn(LB::PeerStates::Joined, 0, 2); }, std::chrono::seconds(60)))
            return State.SkipWithError("rooms were not created");
        for (int I = 1; I < Players; I += 2)
            Clients[I]->Client.opJoinRandomRoom(Hashtable(), 2);
        if (!Pump(
                All, [&] { return AllIn(LB::PeerStates::Joined, 1, 2); }, std::chrono::seconds(60)))
            return State.SkipWithError("rooms were not filled");

        std::atomic<int64_t> SentReliable{0}, SentUnreliable{0};
        const double CpuBefore = Server.GetCpuSeconds();
        const auto Start = Clock::now();
        const auto End = Start + std::chrono::seconds(Seconds);
        std::vector<std::thread> Workers;
        for (int W = 0; W < Threads; ++W)
        {
            Workers.emplace_back([&, W] {
                std::vector<FBenchClient*> Mine;
                for (int I = W; I < Players; I += Threads)
                    Mine.push_back(Clients[I].get());
                const Hashtable Sample = HeadsetSample(float(W));
                int64_t Reliable = 0, Unreliable = 0;
                // Each client sends at its own phase of the tenth of a second.
                std::vector<Clock::time_point> Next(Mine.size());
                for (std::size_t I = 0; I < Mine.size(); ++I)
                    Next[I] = Start + std::chrono::microseconds(100000 * I / Mine.size());
                std::vector<int> Ticks(Mine.size(), 0);
                while (Clock::now() < End)
                {
                    const auto Now = Clock::now();
                    for (std::size_t I = 0; I < Mine.size(); ++I)
                    {
                        if (Now >= Next[I] && Next[I] < End)
                        {
                            Mine[I]->Client.opRaiseEvent(false, Sample, 48);
                            ++Unreliable;
                            if (Ticks[I]++ % 10 == 0)
                            {
                                Mine[I]->Client.opRaiseEvent(true, MoveCommand(Ticks[I], 0), 16);
                                ++Reliable;
                            }
                            Next[I] += std::chrono::milliseconds(100);
                        }
                        Mine[I]->Client.service();
                    }
                }
                SentReliable += Reliable;
                SentUnreliable += Unreliable;
            });
        }
        for (std::thread& T : Workers)
            T.join();
        const double CpuSeconds = Server.GetCpuSeconds() - CpuBefore;
        const double WallSeconds = std::chrono::duration<double>(Clock::now() - Start).count();

        const auto Received = [&](bool Reliable) {
            int64_t Sum = 0;
            for (const auto& C : Clients)
                Sum += Reliable ? C->Listener.Reliable : C->Listener.Unreliable;
            return Sum;
        };
        // Let what is still on the way arrive.
        const auto DrainUntil = Clock::now() + std::chrono::seconds(1);
        Pump(
            All, [&] { return Received(true) >= SentReliable && Clock::now() > DrainUntil; }, std::chrono::seconds(10));
        State.counters["server_cores"] = CpuSeconds / WallSeconds;
        State.counters["reliable_sent"] = double(SentReliable);
        State.counters["reliable_delivered"] = double(Received(true));
        State.counters["unreliable_sent"] = double(SentUnreliable);
        State.counters["unreliable_delivered_pct"] = 100.0 * double(Received(false)) / double(SentUnreliable);
        State.counters["relayed"] = double(Server.GetStats().EventsRelayed);
    }
}
BENCHMARK(BM_ThousandRoomsOfHeadsetSamples)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
