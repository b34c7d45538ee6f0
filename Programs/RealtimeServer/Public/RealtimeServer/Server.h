#pragma once

#include "RealtimeWire/Wire.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace RealtimeServer
{
struct FServerSettings
{
    std::string Address = "127.0.0.1";
    uint16_t Port = RealtimeWire::DefaultPort; // 0: any free port (see FServer::GetPort)
    // Connections at once: two per room of two. ENet's protocol numbers peers in 12 bits, so one host
    // (one process) takes at most 4,095, that is 2,047 rooms of two.
    std::size_t MaxPeers = 4000;
    std::size_t MaxRooms = 10000;
    std::size_t MaxPacketSize = RealtimeWire::DefaultMaxPacketSize;
    // A client silent for this long counts as gone and leaves its room: the others in it hear of it
    // within this and half a second.
    uint32_t PeerTimeoutMs = 3000;
    // Application and lobby statistics are pushed this often.
    uint32_t StatsIntervalMs = 5000;
    // The lobby's room list is pushed at most this often while it changes.
    uint32_t RoomListIntervalMs = 1000;
    // Socket receive and send buffers. Every client's packets queue in the one receive buffer while the
    // serving thread is busy; the system caps the size (net.core.rmem_max / wmem_max).
    int SocketBufferBytes = 4 * 1024 * 1024;
    // Malformed packets a client may send before it is disconnected; 0: never disconnect.
    uint32_t MaxMalformedPerPeer = 8;
    // What a client may leave on the server, far above what the game sends (a 36-byte application id,
    // a version like "3.2", a short name, no room properties). A request over a limit is refused with
    // INVALID_ARGUMENT and one log line; an authentication over a limit also ends the connection.
    // Texts count UTF-8 bytes.
    std::size_t MaxAppIdBytes = 256;
    std::size_t MaxAppVersionBytes = 64;
    std::size_t MaxUserNameBytes = 256; // the user name and the user id
    std::size_t MaxRoomPropertyKeys = 256;
    // The room's whole property table as sent to a joiner; it must leave room in the join answer for the
    // rest, within what a client accepts (4 × the kit's 16 KiB packet size).
    std::size_t MaxRoomPropertyBytes = 8 * 1024;
    // One line per connect, join, leave and drop; null: standard error. Client texts in it (names,
    // application ids) are quoted, cut to at most 64 bytes, with control characters escaped (\n, \x1b,
    // \u009b), so that they can neither end the line nor act on a terminal.
    std::function<void(std::string_view)> Log;
};

// Counters, readable from any thread while the server runs.
struct FServerStats
{
    std::atomic<uint64_t> PacketsReceived{0};
    std::atomic<uint64_t> MalformedDropped{0}; // failed to decode, or not a valid request
    std::atomic<uint64_t> OversizedDropped{0};
    std::atomic<uint64_t> EventsRelayed{0};     // game events received and passed on
    std::atomic<uint64_t> PeersDisconnected{0}; // for malformed packets
    std::atomic<uint64_t> SendsFailed{0};       // a message not sent: no packet, too large, or refused by ENet
    std::atomic<uint32_t> PeersConnected{0};
    std::atomic<uint32_t> Rooms{0};
    std::atomic<uint32_t> Applications{0};      // application id and version pairs with a client connected
    std::atomic<uint64_t> RequestsOverLimit{0}; // refused for a size limit
};

// The local realtime server: rooms, matchmaking, statistics and event relay over ENet.
// It runs on its own thread between Start and Stop.
class FServer
{
public:
    explicit FServer(FServerSettings Settings = FServerSettings());
    ~FServer(); // stops
    FServer(const FServer&) = delete;
    FServer& operator=(const FServer&) = delete;

    // Binds and starts serving; false (and Error set) when the address cannot be bound.
    bool Start(std::string* Error = nullptr);
    // Disconnects every client and stops; safe to call more than once.
    void Stop();

    uint16_t GetPort() const { return BoundPort; }
    // "address:port" as clients pass it to connect.
    std::string GetEndpoint() const;
    const FServerStats& GetStats() const { return Stats; }
    // CPU time the serving thread has used so far, in seconds.
    double GetCpuSeconds() const;

private:
    struct FState;

    FServerSettings Settings;
    FServerStats Stats;
    std::unique_ptr<FState> State;
    std::atomic<bool> StopRequested{false};
    std::thread Thread;
    uint16_t BoundPort = 0;
};
} // namespace RealtimeServer
