/*
 * Runs an ENet host and its FRooms on one serving thread, from Start until Stop. Start prepares
 * everything on the caller's thread and hands it over as State; the thread then alternates between
 * passing network events to FRooms and running the periodic work that has come due. State doubles
 * as the running mark: it is null before Start and after Stop. Stop raises a flag, joins the
 * thread and only then destroys State, because the loop holds a reference into it.
 */
#include "RealtimeServer/Server.h"

#include "Rooms.h"

#include "RealtimeWire/Enet.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace RealtimeServer
{
namespace
{
// Reads the thread's own CPU clock and gives 0 if that fails; 2 s and 500,000,000 ns come out as
// 2.5.
double ThreadCpuSeconds(pthread_t Thread)
{
    clockid_t Clock;
    timespec Now;
    if (pthread_getcpuclockid(Thread, &Clock) != 0 || clock_gettime(Clock, &Now) != 0)
        return 0;
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}
} // namespace

struct FServer::FState
{
    ENetHost* Host = nullptr;
    std::unique_ptr<FRooms> Rooms;
    std::atomic<double> CpuSecondsAtExit{0};
    // Set after CpuSecondsAtExit, so a reader that sees true also gets the final figure.
    std::atomic<bool> Exited{false};

    ~FState()
    {
        Rooms.reset(); // it lets go of the host's peers
        if (Host)
            enet_host_destroy(Host);
    }
};

FServer::FServer(FServerSettings InSettings) : Settings(std::move(InSettings))
{
    // Fills in a missing logger here so that later calls need no null check. The precision in the
    // format is needed because a string_view need not end in a null.
    if (!Settings.Log)
        Settings.Log = [](std::string_view Line) { std::fprintf(stderr, "%.*s\n", int(Line.size()), Line.data()); };
}

FServer::~FServer() { Stop(); }

std::string FServer::GetEndpoint() const { return Settings.Address + ":" + std::to_string(BoundPort); }

bool FServer::Start(std::string* Error)
{
    const auto Fail = [Error](std::string Why) {
        if (Error)
            *Error = std::move(Why);
        return false;
    };
    if (State)
        return Fail("already started");
    if (!RealtimeWire::InitializeEnet())
        return Fail("ENet could not be initialised");
    ENetAddress Address;
    if (enet_address_set_host(&Address, Settings.Address.c_str()) != 0)
        return Fail("cannot resolve " + Settings.Address);
    Address.port = Settings.Port;
    // Clamped to 1 up to ENet's 4,095: a setting of 0 gives 1 peer, 5,000 gives 4,095.
    const std::size_t Peers =
        std::min<std::size_t>(std::max<std::size_t>(Settings.MaxPeers, 1), ENET_PROTOCOL_MAXIMUM_PEER_ID);
    auto NewState = std::make_unique<FState>();
    NewState->Host = enet_host_create(&Address, Peers, RealtimeWire::ChannelCount, 0, 0);
    if (!NewState->Host)
        return Fail("cannot bind " + Settings.Address + ":" + std::to_string(Settings.Port));
    // ENet refuses to reassemble packets beyond this; packets between MaxPacketSize and this reach the
    // server and are counted as oversized.
    NewState->Host->maximumPacketSize = RealtimeWire::ReceiveLimit(Settings.MaxPacketSize);
    NewState->Host->maximumWaitingData = Settings.MaxPacketSize * 16;
    enet_socket_set_option(NewState->Host->socket, ENET_SOCKOPT_RCVBUF, Settings.SocketBufferBytes);
    enet_socket_set_option(NewState->Host->socket, ENET_SOCKOPT_SNDBUF, Settings.SocketBufferBytes);
    ENetAddress Bound;
    // With port 0 the system picks the port, so the real one is read back from the socket.
    BoundPort =
        enet_socket_get_address(NewState->Host->socket, &Bound) == 0 ? Bound.port : NewState->Host->address.port;
    NewState->Rooms = std::make_unique<FRooms>(Settings, Stats, NewState->Host);
    // Must precede the thread's start, whose first step dereferences State.
    State = std::move(NewState);
    StopRequested = false;
    Settings.Log("listening on " + GetEndpoint());

    Thread = std::thread([this] {
        FState& S = *State;
        using Clock = std::chrono::steady_clock;
        Clock::time_point NextStats = Clock::now() + std::chrono::milliseconds(Settings.StatsIntervalMs);
        Clock::time_point NextRoomList = Clock::now() + std::chrono::milliseconds(Settings.RoomListIntervalMs);
        Clock::time_point NextSilenceCheck = Clock::now();
        Clock::time_point LastPass = Clock::now();
        ENetEvent Event;
        while (!StopRequested.load(std::memory_order_relaxed))
        {
            // Waits at most 5 ms for traffic, which also bounds how long an idle loop takes to
            // notice a stop request. The inner loop then drains events already queued, without
            // waiting again.
            int Result = enet_host_service(S.Host, &Event, 5);
            while (Result > 0)
            {
                S.Rooms->Handle(Event);
                Result = enet_host_check_events(S.Host, &Event);
            }
            const Clock::time_point Now = Clock::now();
            // After a stall of this thread, what the clients sent meanwhile is still being read: judge
            // their silence only once it has been.
            if (Now - LastPass > std::chrono::milliseconds(250))
                NextSilenceCheck = std::max(NextSilenceCheck, Now + std::chrono::seconds(1));
            LastPass = Now;
            if (Now >= NextSilenceCheck)
            {
                S.Rooms->DropSilentPeers();
                NextSilenceCheck = Now + std::chrono::milliseconds(100);
            }
            if (Now >= NextStats)
            {
                S.Rooms->PushStatistics();
                // Counted from now, not from the missed due time, so a late pass causes one push
                // and no burst of catch-up pushes.
                NextStats = Now + std::chrono::milliseconds(Settings.StatsIntervalMs);
            }
            if (Now >= NextRoomList)
            {
                S.Rooms->PushRoomLists();
                NextRoomList = Now + std::chrono::milliseconds(Settings.RoomListIntervalMs);
            }
            // What the events queued leaves at the start of the next service call: no flush, which would
            // be one more pass over every peer.
        }
        // Still on the serving thread, so the goodbyes go out before Stop's join returns.
        S.Rooms->Shutdown();
        S.CpuSecondsAtExit = ThreadCpuSeconds(pthread_self());
        S.Exited = true;
    });
    return true;
}

void FServer::Stop()
{
    if (!State)
        return;
    StopRequested = true;
    if (Thread.joinable())
        Thread.join();
    Settings.Log("stopped");
    State.reset();
}

double FServer::GetCpuSeconds() const
{
    if (!State)
        return 0;
    if (State->Exited)
        return State->CpuSecondsAtExit;
    return ThreadCpuSeconds(const_cast<std::thread&>(Thread).native_handle());
}
} // namespace RealtimeServer
