#pragma once

#include "RealtimeServer/Server.h"
#include "RealtimeWire/Wire.h"

#include <enet/enet.h>

#include <compare>
#include <map>
#include <bitset>
#include <memory>
#include <string_view>
#include <string>
#include <unordered_map>
#include <vector>

namespace RealtimeServer
{
using ExitGames::Common::Hashtable;

struct FLobbyKey
{
    std::string Name;
    uint8_t Type = 0;
    friend auto operator<=>(const FLobbyKey&, const FLobbyKey&) = default;
};

struct FApp;
struct FRoom;

// One connected client.
struct FPeer
{
    ENetPeer* Peer = nullptr;
    uint64_t Serial = 0;
    ENetAddress Address{};
    bool Closing = false; // disconnected by the server; its packets are ignored
    uint32_t Malformed = 0;

    FApp* App = nullptr;     // set once authenticated
    std::size_t AppSlot = 0; // in App->Peers
    std::string UserName;
    bool LobbyStats = false;
    bool InLobby = false;
    FLobbyKey Lobby;

    FRoom* Room = nullptr;
    int ActorNr = 0;
    std::bitset<256> Groups; // the interest groups joined, 1 to 255
};

struct FRoom
{
    std::string Name;
    uint64_t Serial = 0; // creation order
    FLobbyKey Lobby;
    bool IsVisible = true;
    bool IsOpen = true;
    int MaxPlayers = 0; // 0: no limit
    Hashtable Properties;
    std::vector<FPeer*> Actors; // joining order, so ascending actor numbers
    int NextActorNr = 1;

    bool IsFull() const { return MaxPlayers > 0 && static_cast<int>(Actors.size()) >= MaxPlayers; }
    // The master client: the active player with the lowest actor number.
    int MasterActorNr() const { return Actors.empty() ? 0 : Actors.front()->ActorNr; }
};

// Clients of one application identifier and version; only they meet.
struct FApp
{
    std::string Id;
    std::string Version;
    std::map<uint64_t, std::unique_ptr<FRoom>> Rooms;         // by creation order
    std::unordered_map<std::string_view, FRoom*> RoomsByName; // views of FRoom::Name
    std::vector<FPeer*> Peers;                                // in no order
    uint64_t NextRoomSerial = 1;
    int PlayersInRooms = 0;
    bool RoomListDirty = false;
};

// Everything the server knows, handled on the serving thread.
class FRooms
{
public:
    FRooms(const FServerSettings& Settings, FServerStats& Stats, ENetHost* Host);
    ~FRooms();

    void Handle(const ENetEvent& Event);
    void PushStatistics();
    void PushRoomLists();
    // Lets go of the clients silent for longer than the peer timeout, as if they had timed out.
    void DropSilentPeers();
    // Tells every client that the server goes away and waits briefly for the goodbyes.
    void Shutdown();

private:
    using FMessage = RealtimeWire::FMessage;

    void OnConnect(ENetPeer* Peer);
    void OnDisconnect(FPeer& P, bool TimedOut);
    // May relay the packet itself (see Relay); the caller frees it only when ENet holds no reference.
    void OnReceive(FPeer& P, ENetPacket& Packet, uint8_t Channel);
    // False when the request is not well-formed.
    bool Dispatch(FPeer& P, const FMessage& Request, const ENetPacket& Packet, uint8_t Channel);
    bool OnAuthenticate(FPeer& P, const Hashtable& Params);
    bool OnJoinLobby(FPeer& P, const Hashtable& Params);
    bool OnCreateRoom(FPeer& P, const Hashtable& Params);
    bool OnJoinRandomRoom(FPeer& P, const Hashtable& Params);
    struct FEventTarget
    {
        uint8_t Code = 0;
        uint8_t Receivers = 0; // others
        uint8_t Group = 0;
        ExitGames::Common::Int32Array Actors;
    };
    bool OnRaiseEvent(FPeer& P, const Hashtable& Params, bool Reliable, uint8_t Channel);
    bool OnRaiseEvent(FPeer& P, const RealtimeWire::FMessageView& View, ENetPacket& Packet, uint8_t Channel);
    // Passes an event's value bytes, as received, to the players it is meant for. When the bytes lie in the
    // received packet Carrier, the event goes out in that packet.
    bool Relay(FPeer& P, const FEventTarget& Target, const RealtimeWire::FSpan& Data, bool Reliable, uint8_t Channel,
               ENetPacket* Carrier = nullptr);
    void ReportNoPacket(std::size_t Size);
    void ReportNotSent(const std::string& Why);
    // Refuses a request for a size limit, with one log line.
    void RefuseOverLimit(FPeer& P, uint8_t OpCode, const std::string& What);
    // The limit's complaint when Properties is over a room property limit, otherwise empty.
    std::string CheckRoomProperties(const Hashtable& Properties) const;
    void ReleaseApp(FPeer& P);
    bool OnSetRoomProperties(FPeer& P, const Hashtable& Params);
    bool OnChangeGroups(FPeer& P, const Hashtable& Params);
    bool OnLobbyStats(FPeer& P, const Hashtable& Params);

    void Drop(FPeer& P, const std::string& Why, bool Oversized = false);
    void Kick(FPeer& P, uint32_t Reason, const std::string& Why);
    // Puts P in Room and answers its request OpCode with the room. False, nothing changed, when that answer
    // would not fit in a packet.
    bool JoinRoom(FPeer& P, FRoom& Room, uint8_t OpCode, const char* How);
    void LeaveRoom(FPeer& P, const char* Why);
    Hashtable RoomInfo(const FPeer& P) const;
    Hashtable LobbyStatsOf(const FApp& App, const std::vector<FLobbyKey>& Lobbies) const;
    Hashtable AppStatsOf(const FApp& App) const;

    static FMessage Response(uint8_t OpCode, int ReturnCode, const char* Message, Hashtable Params = Hashtable());
    // Answers a request; an answer that does not fit in a packet is replaced by an error.
    void Respond(FPeer& P, uint8_t OpCode, int ReturnCode, const char* Message, Hashtable Params = Hashtable());
    // A reliable server event on channel 0.
    template<class Range>
    void SendEvent(const Range& To, uint8_t Code, Hashtable Params);
    static std::vector<FPeer*> OthersIn(const FRoom& Room, const FPeer& P);
    static std::vector<FPeer*> One(FPeer& P) { return {&P}; }
    // Sends one message to several peers; the packet is shared. Every send that fails is logged and counted.
    template<class Range>
    void SendToAll(const FMessage& Message, const Range& Peers, bool Reliable, uint8_t Channel);
    template<class Range>
    void SendPacket(ENetPacket* Packet, const Range& Peers, uint8_t Channel);
    // The largest packet the server sends: what its ENet host sends and what the kit's clients take in.
    std::size_t MaxSendBytes() const;
    // Encodes Message into Buffer; false when it cannot be encoded or is larger than MaxSendBytes.
    bool Encodes(const FMessage& Message);
    std::size_t SlotOf(const ENetPeer* Peer) const { return static_cast<std::size_t>(Peer - Host->peers); }
    void Log(const std::string& Line) const;
    std::string Who(const FPeer& P) const;

    const FServerSettings& Settings;
    FServerStats& Stats;
    ENetHost* Host;
    std::map<std::pair<std::string, std::string>, FApp> Apps;
    std::vector<std::unique_ptr<FPeer>> Peers; // by the ENet peer's slot in the host
    std::size_t PeerCount = 0;
    std::vector<uint8_t> Buffer;
    std::vector<FPeer*> RelayTo;
    uint64_t NextPeerSerial = 1;
    std::size_t RoomCount = 0;
};
} // namespace RealtimeServer
