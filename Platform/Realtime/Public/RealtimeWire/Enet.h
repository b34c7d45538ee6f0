#pragma once

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

// ENet set-up shared by the client kit and the server.
namespace RealtimeWire
{
// Channels of every connection; requests and responses use channel 0.
constexpr std::size_t ChannelCount = 4;
// The largest packet a host takes in, for requests of at most MaxPacketSize: answers and events that list a
// room's players and properties may be larger than a request.
constexpr std::size_t ReceiveLimit(std::size_t MaxPacketSize) { return 4 * MaxPacketSize; }

// Initialises ENet once per process; false when it cannot be initialised.
bool InitializeEnet();
// Reads "host" or "host:port" (IPv4 address or resolvable name).
bool ParseEndpoint(std::string_view Text, uint16_t DefaultPort, ENetAddress& Out);
// Timeout and ping interval of a peer, so that a silent peer is dropped after TimeoutMs.
void SetPeerTimeout(ENetPeer* Peer, uint32_t TimeoutMs);
// The timeout, and no throttling of unreliable packets. Only once the connection stands: the connect
// handshake checks that both sides still have the throttle settings it started with.
void ConfigurePeer(ENetPeer* Peer, uint32_t TimeoutMs);
// Milliseconds since anything arrived from the peer, by the host's clock of its last service call.
inline uint32_t SilentMs(const ENetHost* Host, const ENetPeer* Peer)
{
    // ENet's times are wrapping milliseconds; a difference beyond a day means the receive came later.
    const uint32_t Since = Host->serviceTime - Peer->lastReceiveTime;
    return Since >= 86400000u ? 0 : Since;
}
} // namespace RealtimeWire
