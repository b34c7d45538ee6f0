// The kit and the local server beside raw ENet on the same machine.
//   RequestResponse: a command from A to B and B's answer through the server, beside two raw round trips.
//   ServerLoad<N>Rooms/paired: N rooms of two, each player sending a 22-entry headset sample ten times a
//     second and a command once a second; each repetition loads our server and the raw relay back to back
//     (which goes first alternates), and reports the ratio of their CPU times over the load window
//     (cpu_ratio), beside the machine's load average (load_avg). The time is our server's CPU time.
//   ServerSaturation: 1,000 rooms sending faster than one core relays; the time is the server's CPU time
//     per 100,000 samples delivered (the inverse of its throughput).
// The reference of the load rows is a raw ENet relay with the server's settings, which pairs its peers
// and passes each packet on as received. Servers run as child processes of this binary (--serve), so
// their CPU time and resident memory are their own.
#include "EmptyListener.h"
#include "ExitGames/LoadBalancing/Client.h"
#include "RealtimeServer/Server.h"
#include "RealtimeWire/Enet.h"
#include "RealtimeWire/Wire.h"

#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

// Measures request latency within one process and server load across two. main either turns the
// process into a server, which prints its port and runs until its stdin closes, or registers and
// runs the rows. For a load row, FLoad::Run starts such a child through FChild, spreads the
// players over worker threads, takes them through setup, then opens a shared time window in which
// they send. The child's CPU time and memory are read from /proc around that window, which ties
// these rows to Linux. Workers keep their own counters, summed only after the threads are joined.
extern char** environ;

namespace
{
namespace LB = ExitGames::LoadBalancing;
namespace Wire = RealtimeWire;
using ExitGames::Common::Hashtable;
using ExitGames::Common::JString;
using ExitGames::Common::Object;
using Clock = std::chrono::steady_clock;

constexpr const char* AppId = "0d5c4a3e-8b1f-4c2a-9e7d-5f6a7b8c9d0e";
// Two players in each of the 2,000 rooms of the largest load row fill this exactly, so a larger
// row needs a higher value. ENet allows at most 4,095 peers on a host.
constexpr std::size_t ServerPeers = 4000;

RealtimeServer::FServerSettings BenchSettings()
{
    RealtimeServer::FServerSettings S;
    S.Port = 0;
    S.MaxPeers = ServerPeers;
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
    // Each name gets its own value: with the workers' seed of 1.5, position.x is 1.5 and lookat.z,
    // the 18th, is 18.5. The byte entry above and the three below bring the total to 22.
    for (const char* Name : Floats)
        T.put(Name, Seed++);
    T.put("left.closed", false);
    T.put("right.closed", true);
    T.put("specified_time", int32_t(0));
    return T;
}

std::vector<uint8_t> EncodeRequest(uint8_t Op, Hashtable Params)
{
    Wire::FMessage M;
    M.Kind = Wire::EKind::Request;
    M.Code = Op;
    M.Params = std::move(Params);
    std::vector<uint8_t> Bytes;
    Wire::Encode(M, Bytes);
    return Bytes;
}

std::vector<uint8_t> RaiseEventRequest(uint8_t Code, const Hashtable& Data)
{
    Hashtable P;
    P.put(Wire::Param::EventCode, Code);
    P.put(Wire::Param::EventData, Data);
    return EncodeRequest(Wire::Op::RaiseEvent, std::move(P));
}

// ---------------------------------------------------------------- servers, in a child process

// A raw ENet relay with the server's host settings: a peer's first packet names its room (4 bytes), and
// every later packet goes to the other peer of that room as it came.
int ServeRaw(std::size_t MaxPeers)
{
    const RealtimeServer::FServerSettings Settings = BenchSettings();
    Wire::InitializeEnet();
    ENetAddress Address;
    enet_address_set_host(&Address, Settings.Address.c_str());
    Address.port = 0;
    ENetHost* Host = enet_host_create(&Address, MaxPeers, Wire::ChannelCount, 0, 0);
    if (!Host)
        return 1;
    Host->maximumPacketSize = Wire::ReceiveLimit(Settings.MaxPacketSize);
    Host->maximumWaitingData = Settings.MaxPacketSize * 16;
    enet_socket_set_option(Host->socket, ENET_SOCKOPT_RCVBUF, Settings.SocketBufferBytes);
    enet_socket_set_option(Host->socket, ENET_SOCKOPT_SNDBUF, Settings.SocketBufferBytes);
    ENetAddress Bound;
    // Port 0 let the system choose, so the real port is read back from the socket before it is
    // printed for FChild.
    enet_socket_get_address(Host->socket, &Bound);
    std::printf("%u\n", Bound.port);
    // Stdout is a pipe here and so fully buffered: without the flush the port would stay in this
    // process and FChild would wait out its ten seconds.
    std::fflush(stdout);

    struct FRoom
    {
        ENetPeer* Peers[2] = {nullptr, nullptr};
    };
    // Peers keep raw pointers to these rooms in their data field. That works because an
    // unordered_map does not move its elements when it rehashes; a container that does would leave
    // the pointers dangling.
    std::unordered_map<uint32_t, FRoom> Rooms;
    std::atomic<bool> Stop{false};
    // Blocks until the parent closes its end of the pipe, when read returns 0. The service loop
    // waits at most 5 ms for an event, so it notices Stop soon after.
    std::thread StdinWatch([&Stop] {
        char C;
        while (read(0, &C, 1) > 0)
        {}
        Stop = true;
    });
    ENetEvent Event;
    while (!Stop)
    {
        int Result = enet_host_service(Host, &Event, 5);
        while (Result > 0)
        {
            if (Event.type == ENET_EVENT_TYPE_CONNECT)
            {
                Wire::ConfigurePeer(Event.peer, Settings.PeerTimeoutMs);
                Event.peer->data = nullptr;
            }
            else if (Event.type == ENET_EVENT_TYPE_RECEIVE)
            {
                auto* Room = static_cast<FRoom*>(Event.peer->data);
                // Only a peer without a room is read this way: once it has one, a four-byte packet
                // is relayed like the others. Anything else sent before the room is named is
                // dropped.
                if (!Room && Event.packet->dataLength == 4)
                {
                    uint32_t Id;
                    std::memcpy(&Id, Event.packet->data, 4);
                    Room = &Rooms[Id];
                    Room->Peers[Room->Peers[0] ? 1 : 0] = Event.peer;
                    Event.peer->data = Room;
                }
                else if (Room)
                {
                    ENetPeer* Other = Room->Peers[0] == Event.peer ? Room->Peers[1] : Room->Peers[0];
                    if (Other)
                        enet_peer_send(Other, Event.channelID, Event.packet);
                }
                // Queuing a packet raises its reference count, and ENet frees it once it is sent.
                // A count of 0 means it was not queued and is still ours to free; destroying a
                // queued one would free memory that ENet still uses.
                if (Event.packet->referenceCount == 0)
                    enet_packet_destroy(Event.packet);
            }
            Result = enet_host_check_events(Host, &Event);
        }
    }
    StdinWatch.join();
    enet_host_destroy(Host);
    return 0;
}

int ServeOurs(std::size_t MaxPeers)
{
    RealtimeServer::FServerSettings Settings = BenchSettings();
    Settings.MaxPeers = MaxPeers;
    RealtimeServer::FServer Server(Settings);
    if (!Server.Start())
        return 1;
    std::printf("%u\n", Server.GetPort());
    std::fflush(stdout);
    char C;
    while (read(0, &C, 1) > 0)
    {}
    Server.Stop();
    return 0;
}

// A server child process, ended when this object goes (its stdin closes; then SIGKILL by pid if needed).
class FChild
{
public:
    // Starts this same binary as a server and blocks until its port is known. Failures do not
    // throw: they leave Pid at -1 or Port at 0, so Ok must be checked before the object is used.
    FChild(bool Raw, std::size_t MaxPeers)
    {
        int In[2], Out[2];
        if (pipe(In) != 0 || pipe(Out) != 0)
            return;
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_adddup2(&Actions, In[0], 0);
        posix_spawn_file_actions_adddup2(&Actions, Out[1], 1);
        // The child must not keep the write end of its own stdin, or closing it in the parent
        // would not give end of input and the child would run on.
        posix_spawn_file_actions_addclose(&Actions, In[1]);
        posix_spawn_file_actions_addclose(&Actions, Out[0]);
        const std::string Peers = std::to_string(MaxPeers);
        char* Argv[] = {const_cast<char*>("RealtimeBenchmarks"), const_cast<char*>("--serve"),
                        const_cast<char*>(Raw ? "raw" : "ours"), const_cast<char*>(Peers.c_str()), nullptr};
        if (posix_spawn(&Pid, "/proc/self/exe", &Actions, nullptr, Argv, environ) != 0)
            Pid = -1;
        posix_spawn_file_actions_destroy(&Actions);
        close(In[0]);
        // From here the child alone holds the write end of Out: if it exits without printing a
        // port, read returns 0 and the wait ends before the deadline.
        close(Out[1]);
        Stdin = In[1];
        // The port line, waited for at most 10 s.
        std::string Line;
        pollfd P{Out[0], POLLIN, 0};
        const auto Deadline = Clock::now() + std::chrono::seconds(10);
        while (Pid > 0 && Line.find('\n') == std::string::npos && Clock::now() < Deadline)
        {
            if (poll(&P, 1, 100) <= 0)
                continue;
            char Buf[64];
            const ssize_t N = read(Out[0], Buf, sizeof Buf);
            if (N <= 0)
                break;
            Line.append(Buf, static_cast<std::size_t>(N));
        }
        close(Out[0]);
        // The text "40123" gives 40123; an empty line gives 0, which Ok reports as a failure.
        Port = static_cast<uint16_t>(std::atoi(Line.c_str()));
    }
    ~FChild()
    {
        if (Stdin >= 0)
            close(Stdin);
        if (Pid <= 0)
            return;
        const auto Deadline = Clock::now() + std::chrono::seconds(5);
        int Status;
        // With WNOHANG, 0 means still running. A result for the child has also reaped it, so no
        // zombie is left; after SIGKILL the second waitpid may block, since the child is about to
        // end.
        while (waitpid(Pid, &Status, WNOHANG) == 0)
        {
            if (Clock::now() > Deadline)
            {
                kill(Pid, SIGKILL);
                waitpid(Pid, &Status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    bool Ok() const { return Pid > 0 && Port != 0; }

    // User plus system time since the child started, counted in whole clock ticks: at 100 ticks a
    // second the step is 10 ms, which is coarse for short windows. Run takes the difference of two
    // readings.
    double CpuSeconds() const
    {
        std::ifstream Stat("/proc/" + std::to_string(Pid) + "/stat");
        std::string Text((std::istreambuf_iterator<char>(Stat)), std::istreambuf_iterator<char>());
        // The second field is the program name in parentheses, which may itself hold spaces or
        // parentheses, so parsing starts after the last one. The 2 skips that parenthesis and the
        // space behind it.
        std::istringstream Fields(Text.substr(Text.rfind(')') + 2));
        std::string Skip;
        // The text now begins at field 3. Skipping fields 3 to 13 leaves 14 and 15, the user and
        // system ticks: 250 and 50 at 100 ticks a second give 3.0.
        for (int I = 3; I < 14; ++I)
            Fields >> Skip;
        double User = 0, System = 0;
        Fields >> User >> System;
        return (User + System) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    double RssBytes() const
    {
        std::ifstream Status("/proc/" + std::to_string(Pid) + "/status");
        std::string Line;
        // A line such as "VmRSS: 2048 kB" gives 2,097,152 bytes: atof starts after the six
        // characters of the label, skips the blanks and stops at the unit. Without such a line the
        // result is 0.
        while (std::getline(Status, Line))
            if (Line.rfind("VmRSS:", 0) == 0)
                return 1024.0 * std::atof(Line.c_str() + 6);
        return 0;
    }

    uint16_t Port = 0;

private:
    pid_t Pid = -1;
    int Stdin = -1;
};

// ---------------------------------------------------------------- the load generator

// Players on a few threads, each thread one ENet host with many peers, speaking the packet format
// directly (the kit's own client per player would put one socket per player).
class FLoad
{
public:
    struct FResult
    {
        double CpuSeconds = 0;
        double WallSeconds = 0;
        double RssPerRoom = 0;       // once the rooms are set up
        double RssLoadedPerRoom = 0; // after the load (the high-water mark of its queues included)
        int64_t SamplesSent = 0;
        int64_t SamplesDelivered = 0;
        int64_t CommandsSent = 0;
        int64_t CommandsDelivered = 0;
        std::string Error;
    };

    static FResult Run(bool Raw, int Rooms, int SamplesPerSecond, double Seconds)
    {
        FResult R;
        FChild Server(Raw, ServerPeers);
        if (!Server.Ok())
            return R.Error = "server did not start", R;
        const double RssIdle = Server.RssBytes();
        constexpr int Threads = 4;
        std::vector<std::unique_ptr<FWorker>> Workers;
        for (int W = 0; W < Threads; ++W)
            Workers.push_back(std::make_unique<FWorker>());
        // Both players of a room on one thread.
        for (int Room = 0; Room < Rooms; ++Room)
            for (int Seat = 0; Seat < 2; ++Seat)
                Workers[Room % Threads]->Players.push_back(FPlayer{nullptr, Room, Seat, EStep::Connecting});
        std::atomic<int> Failed{0};
        std::atomic<int> Ready{0};
        std::atomic<bool> Go{false};
        Clock::time_point Start, End;
        std::vector<std::thread> Running;
        for (auto& W : Workers)
            Running.emplace_back([&, Worker = W.get()] {
                if (!Worker->Setup(Raw, Server.Port, std::chrono::seconds(60)))
                    ++Failed;
                // Failed rises before Ready, so once the main thread has seen all workers ready,
                // their failures have been counted.
                ++Ready;
                // Keeps ENet's traffic going while the other workers finish; connections left
                // without service would time out.
                while (!Go)
                    Worker->Service(1);
                Worker->Load(Start, End, SamplesPerSecond);
            });
        while (Ready < Threads)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (Failed > 0)
            R.Error = "rooms were not set up";
        // What holding the rooms costs, before the load's queues come in.
        R.RssPerRoom = (Server.RssBytes() - RssIdle) / Rooms;
        const double CpuBefore = Server.CpuSeconds();
        // Start and End are plain variables: workers read them only after seeing Go, and storing
        // Go last makes both values visible to them. The 50 ms lead gives the threads time to
        // reach their send loops.
        Start = Clock::now() + std::chrono::milliseconds(50);
        End = Start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Seconds));
        Go = true;
        for (std::thread& T : Running)
            T.join();
        // Read after the join, so the window includes the half second in which Load lets packets
        // arrive: a 4 s load is spread over about 4.5 s of wall time.
        R.CpuSeconds = Server.CpuSeconds() - CpuBefore;
        R.WallSeconds = std::chrono::duration<double>(Clock::now() - Start).count();
        R.RssLoadedPerRoom = (Server.RssBytes() - RssIdle) / Rooms;
        for (auto& W : Workers)
        {
            R.SamplesSent += W->SamplesSent;
            R.SamplesDelivered += W->SamplesDelivered;
            R.CommandsSent += W->CommandsSent;
            R.CommandsDelivered += W->CommandsDelivered;
        }
        return R;
    }

private:
    // Against our server, seat 0 goes through Connecting, Authenticating, Creating and Ready, and
    // seat 1 through Connecting, Authenticating, WaitingForRoom, Joining and Ready. Against the
    // raw relay both go from Connecting straight to Ready.
    enum class EStep
    {
        Connecting,
        Authenticating,
        Creating,
        WaitingForRoom, // the second player, until the first has its room
        Joining,
        Ready,
    };
    struct FPlayer
    {
        ENetPeer* Peer;
        int Room;
        int Seat;
        EStep Step;
    };

    struct FWorker
    {
        ENetHost* Host = nullptr;
        std::vector<FPlayer> Players;
        int64_t SamplesSent = 0, SamplesDelivered = 0, CommandsSent = 0, CommandsDelivered = 0;
        bool Raw = false;
        // Encoded once and sent repeatedly, so the load loop spends no time encoding. The two
        // messages must differ in size, because the raw count tells them apart by size alone.
        std::vector<uint8_t> Sample = RaiseEventRequest(48, HeadsetSample(1.5f));
        std::vector<uint8_t> Command = RaiseEventRequest(16, MoveCommand(3, 4));

        ~FWorker()
        {
            if (Host)
                enet_host_destroy(Host);
        }

        // ENet copies the bytes into the packet, so the buffer can be reused at once. Without the
        // reliable flag a sample may be lost, and one that arrives behind a newer one is
        // discarded.
        static void Send(ENetPeer* Peer, const std::vector<uint8_t>& Bytes, bool Reliable)
        {
            enet_peer_send(Peer, 0,
                           enet_packet_create(Bytes.data(), Bytes.size(), Reliable ? ENET_PACKET_FLAG_RELIABLE : 0));
        }

        bool Setup(bool InRaw, uint16_t Port, std::chrono::seconds Limit)
        {
            Raw = InRaw;
            Wire::InitializeEnet();
            Host = enet_host_create(nullptr, Players.size(), Wire::ChannelCount, 0, 0);
            if (!Host)
                return false;
            enet_socket_set_option(Host->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
            enet_socket_set_option(Host->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
            ENetAddress Address;
            enet_address_set_host(&Address, "127.0.0.1");
            Address.port = Port;
            for (std::size_t I = 0; I < Players.size(); ++I)
            {
                Players[I].Peer = enet_host_connect(Host, &Address, Wire::ChannelCount, 0);
                if (!Players[I].Peer)
                    return false;
                // The index travels with the peer, so Service finds the player without a search.
                // Events are first processed after this loop, when the indices are set; Players
                // must not be reordered from then on.
                Players[I].Peer->data = reinterpret_cast<void*>(I);
            }
            const auto Deadline = Clock::now() + Limit;
            while (Clock::now() < Deadline)
            {
                Service(1);
                if (std::all_of(Players.begin(), Players.end(),
                                [](const FPlayer& P) { return P.Step == EStep::Ready; }))
                    return true;
            }
            return false;
        }

        // Relies on Run adding both seats of a room one after the other, seat 0 first: on worker
        // 1, room 5 is the second room and takes indices 2 and 3. P must be an element of Players,
        // not a copy.
        FPlayer& Partner(const FPlayer& P)
        {
            const std::size_t I = static_cast<std::size_t>(&P - Players.data());
            return Players[P.Seat == 0 ? I + 1 : I - 1];
        }

        void Advance(FPlayer& P, const uint8_t* Data, std::size_t Size)
        {
            if (P.Step == EStep::Ready)
            {
                // The raw relay passes the requests on as they came.
                if (Raw)
                    ++(Size == Sample.size() ? SamplesDelivered : CommandsDelivered);
                else if (Size > 1 && Data[0] == uint8_t(Wire::EKind::GameEvent))
                    ++(Data[1] == 48 ? SamplesDelivered : CommandsDelivered);
                return;
            }
            if (Size < 2 || Data[0] != uint8_t(Wire::EKind::Response))
                return;
            // Starts as a failure, so a response too short to hold the code in bytes 2 to 5 is not
            // taken for success. A refused player stays at its step, and Setup then runs into its
            // time limit.
            int32_t Code = 1;
            if (Size >= 6)
                std::memcpy(&Code, Data + 2, 4);
            if (Code != 0)
                return;
            if (P.Step == EStep::Authenticating && Data[1] == Wire::Op::Authenticate)
            {
                if (P.Seat == 0)
                {
                    // As the game creates its rooms: no name, two properties.
                    Hashtable Props, Create;
                    Props.put(int32_t(101), int64_t(1798675200));
                    Props.put(int32_t(102), int32_t(0));
                    Create.put(Wire::Param::MaxPlayers, int32_t(2));
                    Create.put(Wire::Param::RoomProps, Props);
                    Send(P.Peer, EncodeRequest(Wire::Op::CreateRoom, Create), true);
                    P.Step = EStep::Creating;
                }
                else
                {
                    // The two seats may authenticate in either order. If the partner is already in
                    // its room this player joins now; otherwise it waits, and the partner's step
                    // to Ready sends the join. Both run on one thread, so neither can miss the
                    // other.
                    P.Step = EStep::WaitingForRoom;
                    if (Partner(P).Step == EStep::Ready)
                        Join(P);
                }
            }
            else if ((P.Step == EStep::Creating && Data[1] == Wire::Op::CreateRoom) ||
                     (P.Step == EStep::Joining && Data[1] == Wire::Op::JoinRandomRoom))
            {
                P.Step = EStep::Ready;
                if (P.Seat == 0 && Partner(P).Step == EStep::WaitingForRoom)
                    Join(Partner(P));
            }
        }

        void Join(FPlayer& P)
        {
            // Any open room: there is one at least, the partner's (each joiner waits for its partner's room).
            Hashtable Wanted;
            // The room found may belong to another pair. Each creator adds one free place and each
            // joiner takes one, so the rooms still fill, and the totals do not depend on who meets
            // whom.
            Wanted.put(Wire::Param::MaxPlayers, int32_t(2));
            Send(P.Peer, EncodeRequest(Wire::Op::JoinRandomRoom, Wanted), true);
            P.Step = EStep::Joining;
        }

        void OnConnect(FPlayer& P)
        {
            Wire::ConfigurePeer(P.Peer, 10000);
            if (Raw)
            {
                // The four bytes the raw relay expects first. Being reliable and on the same
                // channel as the samples, they are delivered ahead of them, so the player can
                // count as Ready without an answer.
                const uint32_t Id = static_cast<uint32_t>(P.Room);
                std::vector<uint8_t> Hello(4);
                std::memcpy(Hello.data(), &Id, 4);
                Send(P.Peer, Hello, true);
                P.Step = EStep::Ready;
                return;
            }
            Hashtable Auth;
            Auth.put(Wire::Param::AppId, AppId);
            Auth.put(Wire::Param::AppVersion, "3.2");
            Auth.put(Wire::Param::UserName, JString("p" + std::to_string(P.Room) + "." + std::to_string(P.Seat)));
            Auth.put(Wire::Param::ServerType, uint8_t(1));
            Send(P.Peer, EncodeRequest(Wire::Op::Authenticate, Auth), true);
            P.Step = EStep::Authenticating;
        }

        // Waits up to WaitMs for a first event, then takes those already queued without waiting
        // again. Send only queues, so packets leave, arrive and move players forward through calls
        // to this.
        void Service(uint32_t WaitMs)
        {
            ENetEvent Event;
            int Result = enet_host_service(Host, &Event, WaitMs);
            while (Result > 0)
            {
                FPlayer& P = Players[reinterpret_cast<std::size_t>(Event.peer->data)];
                if (Event.type == ENET_EVENT_TYPE_CONNECT)
                    OnConnect(P);
                else if (Event.type == ENET_EVENT_TYPE_RECEIVE)
                {
                    Advance(P, Event.packet->data, Event.packet->dataLength);
                    enet_packet_destroy(Event.packet);
                }
                Result = enet_host_check_events(Host, &Event);
            }
        }

        // Each player sends at its own phase of the period until End, then what is on the way arrives.
        void Load(Clock::time_point Start, Clock::time_point End, int Rate)
        {
            // At a rate of 10 the period is 100 ms: in 4 s a player is due 40 samples and 4
            // commands, which for 1,000 rooms makes 80,000 samples and 8,000 commands.
            const auto Period = std::chrono::nanoseconds(1000000000LL / Rate);
            std::vector<Clock::time_point> Next(Players.size());
            std::vector<int> Ticks(Players.size(), 0);
            // Spreads the first sends evenly over one period: of 500 players at a rate of 10,
            // index 250 starts 50 ms after Start. Multiplying before dividing avoids adding up a
            // rounding error.
            for (std::size_t I = 0; I < Players.size(); ++I)
                Next[I] = Start + Period * I / Players.size();
            for (auto Now = Clock::now(); Now < End; Now = Clock::now())
            {
                for (std::size_t I = 0; I < Players.size(); ++I)
                {
                    // Sends whatever has fallen due, several in a row if the thread was late. Next
                    // moves by whole periods and not from Now, so a delay does not lower the rate.
                    while (Next[I] <= Now && Next[I] < End)
                    {
                        Send(Players[I].Peer, Sample, false);
                        ++SamplesSent;
                        // True on ticks 0, Rate, twice Rate and so on, which gives one command a
                        // second whatever the sample rate.
                        if (Ticks[I]++ % Rate == 0)
                        {
                            Send(Players[I].Peer, Command, true);
                            ++CommandsSent;
                        }
                        Next[I] += Period;
                    }
                }
                Service(1); // sleeps in the poll when nothing is due, leaving the cores to the server
            }
            const auto Drain = Clock::now() + std::chrono::milliseconds(500);
            while (Clock::now() < Drain)
                Service(1);
        }
    };
};

// A room has two players, so a sample has one receiver and 100 percent means that none was lost.
// server_cores is an average over the wall time: 0.9 s of CPU in 4.5 s gives 0.2.
void SetCounters(benchmark::State& State, const FLoad::FResult& R)
{
    State.counters["server_cores"] = R.CpuSeconds / R.WallSeconds;
    State.counters["rss_per_room_bytes"] = R.RssPerRoom;
    State.counters["rss_loaded_per_room_bytes"] = R.RssLoadedPerRoom;
    State.counters["samples_per_cpu_s"] = double(R.SamplesDelivered) / R.CpuSeconds;
    State.counters["samples_delivered_pct"] = 100.0 * double(R.SamplesDelivered) / double(R.SamplesSent);
    State.counters["commands_delivered_pct"] = 100.0 * double(R.CommandsDelivered) / double(R.CommandsSent);
}

// REALTIME_BENCH_SMOKE=1: ten rooms for a fifth of a second, to check that the rows run.
bool Smoke()
{
    // Unset, empty and "0" all mean off; other values turn the short run on.
    const char* Value = std::getenv("REALTIME_BENCH_SMOKE");
    return Value && *Value && std::string_view(Value) != "0";
}
double LoadSeconds() { return Smoke() ? 0.2 : 4.0; }
int RoomsOf(int Rooms) { return Smoke() ? 10 : Rooms; }

double LoadAverage()
{
    std::ifstream Load("/proc/loadavg");
    double OneMinute = 0;
    Load >> OneMinute;
    return OneMinute;
}

void ServerLoadPaired(benchmark::State& State, int Rooms)
{
    // Which server goes first alternates, so that neither always runs on a machine the other warmed.
    static int Round = 0;
    for (auto _ : State)
    {
        // Round outlives the call because a row has one iteration per repetition, and a plain
        // local would start from 0 each time. The rows of both sizes share it.
        const bool OursFirst = Round++ % 2 == 0;
        FLoad::FResult Ours, Reference;
        // With OursFirst true the list reads false, true: our server, then the relay. With it
        // false the order is reversed.
        for (const bool Raw : {!OursFirst, OursFirst})
            (Raw ? Reference : Ours) = FLoad::Run(Raw, RoomsOf(Rooms), 10, LoadSeconds());
        for (const FLoad::FResult* R : {&Ours, &Reference})
            if (!R->Error.empty())
                return State.SkipWithError(R->Error.c_str());
        State.SetIterationTime(Ours.CpuSeconds);
        SetCounters(State, Ours);
        State.counters["cpu_ratio"] = Ours.CpuSeconds / Reference.CpuSeconds;
        State.counters["reference_cores"] = Reference.CpuSeconds / Reference.WallSeconds;
        State.counters["reference_delivered_pct"] =
            100.0 * double(Reference.SamplesDelivered) / double(Reference.SamplesSent);
        State.counters["load_avg"] = LoadAverage();
    }
}

void ServerSaturation(benchmark::State& State, bool Raw)
{
    for (auto _ : State)
    {
        const FLoad::FResult R = FLoad::Run(Raw, RoomsOf(1000), 60, LoadSeconds());
        if (!R.Error.empty())
            return State.SkipWithError(R.Error.c_str());
        if (R.SamplesDelivered == 0)
            return State.SkipWithError("nothing delivered");
        // Scaled to 100,000 deliveries: 4.5 s of CPU for 900,000 samples gives 0.5 s. The check
        // above keeps the divisor from being zero.
        State.SetIterationTime(R.CpuSeconds * 100000.0 / double(R.SamplesDelivered));
        SetCounters(State, R);
    }
}

// ---------------------------------------------------------------- request and response

class FCountingListener : public RealtimeTest::FEmptyListener
{
public:
    int64_t Reliable = 0;
    bool PeerJoined = false;
    // Counts only code 16, which both clients use for their commands, so other events cannot end a
    // wait early.
    void onEventReceived(int, uint8_t Code, const Object&) override { Reliable += Code == 16; }
    void onPlayerJoinedRoom(int, const std::vector<int>&, const Player&) override { PeerJoined = true; }
};

// Listener comes first because Client takes it in its constructor: members are built in this order
// and destroyed in reverse, so the listener outlives the client.
struct FBenchClient
{
    FCountingListener Listener;
    LB::Client Client{Listener, AppId, "3.2", LB::ConnectionProtocol::UDP, true, LB::RegionSelectionMode::DEFAULT};
};

// Services the clients in turn on the calling thread until IsDone holds or Limit has passed. The
// condition is tested first, so one that already holds returns true without any service call.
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

void RequestResponseOurs(benchmark::State& State)
{
    // Runs in this process, not in a child: the row times the exchange, not the server's own CPU
    // use. Declared before the clients, it is destroyed after them.
    RealtimeServer::FServer Server{BenchSettings()};
    FBenchClient A, B;
    if (!Server.Start())
        return State.SkipWithError("server did not start");
    for (FBenchClient* C : {&A, &B})
    {
        C->Client.setAutoJoinLobby(false);
        C->Client.connect(LB::AuthenticationValues(), "bench", Server.GetEndpoint(), LB::ServerType::MASTER_SERVER);
    }
    LB::RoomOptions Options;
    Options.maxPlayers = 2;
    // Short circuit keeps the steps in order, and the first failure ends the row. B asks for a
    // random room only once A is in one, so there is a room to find, and setup is over before
    // timing starts.
    if (!Pump(
            {&A, &B},
            [&] {
                return A.Client.getState() == LB::PeerStates::Authenticated &&
                       B.Client.getState() == LB::PeerStates::Authenticated;
            },
            std::chrono::seconds(5)) ||
        !A.Client.opCreateRoom("bench", Options) ||
        !Pump(
            {&A}, [&] { return A.Client.getState() == LB::PeerStates::Joined; }, std::chrono::seconds(5)) ||
        !B.Client.opJoinRandomRoom(Hashtable(), 2) ||
        !Pump(
            {&A, &B}, [&] { return B.Client.getState() == LB::PeerStates::Joined && A.Listener.PeerJoined; },
            std::chrono::seconds(5)))
        return State.SkipWithError("no room of two");
    int32_t N = 0;
    for (auto _ : State)
    {
        // Both counts are taken before anything is sent, so a quick answer cannot be missed and an
        // old one cannot end a wait.
        const int64_t Answered = A.Listener.Reliable;
        const int64_t Asked = B.Listener.Reliable;
        A.Client.opRaiseEvent(true, MoveCommand(N, N + 1), 16);
        while (B.Listener.Reliable == Asked)
        {
            A.Client.service();
            B.Client.service();
        }
        B.Client.opRaiseEvent(true, MoveCommand(N, N + 1), 16);
        while (A.Listener.Reliable == Answered)
        {
            B.Client.service();
            A.Client.service();
        }
        ++N;
    }
}

// Two raw round trips of a packet of the same size to an ENet host that sends every packet back.
void RequestResponseReference(benchmark::State& State)
{
    Wire::InitializeEnet();
    ENetAddress Address;
    enet_address_set_host(&Address, "127.0.0.1");
    Address.port = 0;
    ENetHost* Echo = enet_host_create(&Address, 4, Wire::ChannelCount, 0, 0);
    ENetAddress Bound;
    enet_socket_get_address(Echo->socket, &Bound);
    std::atomic<bool> Stop{false};
    std::thread EchoThread([&] {
        ENetEvent Event;
        while (!Stop)
        {
            int Result = enet_host_service(Echo, &Event, 5);
            while (Result > 0)
            {
                // The received packet itself is queued again, reliable flag included, and ENet
                // frees it after sending, so it must not be destroyed here.
                if (Event.type == ENET_EVENT_TYPE_RECEIVE)
                    enet_peer_send(Event.peer, Event.channelID, Event.packet);
                Result = enet_host_check_events(Echo, &Event);
            }
            enet_host_flush(Echo);
        }
    });
    ENetHost* Host = enet_host_create(nullptr, 1, Wire::ChannelCount, 0, 0);
    Address.port = Bound.port;
    ENetPeer* Peer = enet_host_connect(Host, &Address, Wire::ChannelCount, 0);
    ENetEvent Event;
    const auto Deadline = Clock::now() + std::chrono::seconds(5);
    bool Connected = false;
    while (!Connected && Clock::now() < Deadline)
        Connected = enet_host_service(Host, &Event, 10) > 0 && Event.type == ENET_EVENT_TYPE_CONNECT;
    const std::vector<uint8_t> Packet = RaiseEventRequest(16, MoveCommand(1, 2));
    for (auto _ : State)
    {
        if (!Connected)
            break;
        // Two trips match the four hops of the other row: A to server to B, then B to server to A.
        for (int Trip = 0; Trip < 2; ++Trip)
        {
            enet_peer_send(Peer, 0, enet_packet_create(Packet.data(), Packet.size(), ENET_PACKET_FLAG_RELIABLE));
            // Polls without sleeping, so no wake-up delay is added to the trip; events other than
            // a received packet are passed over.
            for (;;)
                if (enet_host_service(Host, &Event, 0) > 0 && Event.type == ENET_EVENT_TYPE_RECEIVE)
                {
                    enet_packet_destroy(Event.packet);
                    break;
                }
        }
    }
    if (!Connected)
        State.SkipWithError("no echo host");
    enet_host_destroy(Host);
    // The echo thread uses Echo until it has seen Stop, so the join must come before that host is
    // destroyed.
    Stop = true;
    EchoThread.join();
    enet_host_destroy(Echo);
}
} // namespace

int main(int Argc, char** Argv)
{
    // Tested before the benchmark library sees the arguments: FChild passes exactly four, the
    // program name included, as in --serve raw 4000, and such a process serves instead of running
    // rows.
    if (Argc == 4 && std::strcmp(Argv[1], "--serve") == 0)
    {
        const std::size_t Peers = std::strtoul(Argv[3], nullptr, 10);
        return std::strcmp(Argv[2], "raw") == 0 ? ServeRaw(Peers) : ServeOurs(Peers);
    }
    benchmark::RegisterBenchmark("RequestResponse/ours", RequestResponseOurs)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("RequestResponse/reference", RequestResponseReference)->Unit(benchmark::kMicrosecond);
    // Rooms, and Raw below, are captured by value because the rows run after these loops have
    // ended. One iteration is already a whole load run of several seconds, and without
    // Iterations(1) the library would choose the count itself.
    for (const int Rooms : {1000, 2000})
        benchmark::RegisterBenchmark(("ServerLoad" + std::to_string(Rooms) + "Rooms/paired").c_str(),
                                     [Rooms](benchmark::State& S) { ServerLoadPaired(S, Rooms); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    for (const bool Raw : {false, true})
        benchmark::RegisterBenchmark((std::string("ServerSaturation/") + (Raw ? "reference" : "ours")).c_str(),
                                     [Raw](benchmark::State& S) { ServerSaturation(S, Raw); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&Argc, Argv);
    if (benchmark::ReportUnrecognizedArguments(Argc, Argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
