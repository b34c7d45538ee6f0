/*
 * Starts ENet once per process, parses "host:port" text into an address, and sets how long a
 * silent peer is kept.
 */
#include "RealtimeWire/Enet.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <string>

namespace RealtimeWire
{
bool InitializeEnet()
{
    // A failed first start is kept too: later calls return false without trying again.
    static std::once_flag Once;
    static bool Ok = false;
    std::call_once(Once, [] { Ok = enet_initialize() == 0; });
    return Ok;
}

bool ParseEndpoint(std::string_view Text, uint16_t DefaultPort, ENetAddress& Out)
{
    std::string_view Host = Text;
    uint16_t Port = DefaultPort;
    if (const std::size_t Colon = Text.rfind(':'); Colon != std::string_view::npos)
    {
        Host = Text.substr(0, Colon);
        const std::string_view PortText = Text.substr(Colon + 1);
        const auto [End, Error] = std::from_chars(PortText.data(), PortText.data() + PortText.size(), Port);
        // Refuses an empty port, "80x" (End stops at the x), "70000" (beyond uint16_t) and 0.
        if (Error != std::errc() || End != PortText.data() + PortText.size() || Port == 0)
            return false;
    }
    // rfind split at the last colon, so "::1" leaves ":" as Host and is refused.
    if (Host.empty() || Host.find(':') != std::string_view::npos)
        return false;
    Out.port = Port;
    return enet_address_set_host(&Out, std::string(Host).c_str()) == 0;
}

void SetPeerTimeout(ENetPeer* Peer, uint32_t TimeoutMs)
{
    const uint32_t Timeout = std::max<uint32_t>(TimeoutMs, 50);
    enet_peer_timeout(Peer, ENET_PEER_TIMEOUT_LIMIT, Timeout, Timeout);
    // Leaves room for several pings per timeout: 1000 ms gives at most 250, and the floor of 50
    // gives 12, never 0.
    enet_peer_ping_interval(Peer, std::min<uint32_t>(ENET_PEER_PING_INTERVAL, Timeout / 4));
}

void ConfigurePeer(ENetPeer* Peer, uint32_t TimeoutMs)
{
    SetPeerTimeout(Peer, TimeoutMs);
    // Samples sent ten times a second are small; ENet's throttle would drop them under round-trip jitter.
    Peer->packetThrottle = ENET_PEER_PACKET_THROTTLE_SCALE;
    Peer->packetThrottleDeceleration = 0;
}
} // namespace RealtimeWire
