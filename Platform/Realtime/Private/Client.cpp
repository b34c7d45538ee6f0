/*
 * Runs a client's session with the server over ENet: operations are encoded into request packets,
 * and what comes back is decoded into state changes and listener callbacks. The op methods just
 * send, and for room joins and leaves move State to a waiting value; the answer arrives in a later
 * service() call, so the caller has to keep calling that. State decides which operations may be
 * sent and which room events are taken in. Outcomes that arise outside service() are queued with
 * Defer, so the listener is not called from inside the method that caused them.
 */
#include "ExitGames/LoadBalancing/Client.h"

#include "RealtimeWire/Enet.h"
#include "RealtimeWire/Wire.h"

#include <string>

namespace ExitGames::LoadBalancing
{
using Common::Hashtable;
using Common::Int32Array;
using Common::JString;
using Common::Object;
using Common::TextArray;
namespace Wire = RealtimeWire;
namespace Param = RealtimeWire::Param;

namespace
{
// Events handled per service() call, so that a flood cannot hold the caller's frame.
constexpr int MaxEventsPerService = 4096;

// The readers below do not check whether a field was sent. A missing one comes back as Fallback,
// by default 0, false or an empty container.
template<class T>
T Read(const Hashtable& P, uint8_t Key, T Fallback = T())
{
    return P.getValueOr<T>(Common::Key(Key), std::move(Fallback));
}

std::vector<LobbyStatsResponse> ReadLobbyStats(const Hashtable& P)
{
    const TextArray Names = Read<TextArray>(P, Param::LobbyNames);
    const Int32Array Types = Read<Int32Array>(P, Param::LobbyTypes);
    const Int32Array Peers = Read<Int32Array>(P, Param::LobbyPeers);
    const Int32Array Rooms = Read<Int32Array>(P, Param::LobbyRooms);
    std::vector<LobbyStatsResponse> Out;
    // The four arrays are columns of one table, a row for each lobby. Stopping at the shortest
    // keeps every index in range: 3 names with 2 types give 2 rows.
    for (std::size_t I = 0; I < Names.size() && I < Types.size() && I < Peers.size() && I < Rooms.size(); ++I)
        Out.push_back(LobbyStatsResponse{Names[I], static_cast<uint8_t>(Types[I]), Peers[I], Rooms[I]});
    return Out;
}
} // namespace

// Owns the ENet host. The peer is part of the host and goes with it, so it is not freed on its
// own.
struct Client::FConnection
{
    ENetHost* Host = nullptr;
    ENetPeer* Peer = nullptr;
    bool Connected = false; // the transport connection stands

    // Says goodbye if the connection still stands, in the form that sends at once, since no later
    // service call could flush it. This must come before the host is destroyed, because the peer
    // dies with it. Clearing Connected beforehand makes the destructor silent, which
    // CloseConnection relies on.
    ~FConnection()
    {
        if (Peer && Connected)
            enet_peer_disconnect_now(Peer, RealtimeWire::DisconnectReason::ClientDisconnect);
        if (Host)
            enet_host_destroy(Host);
    }
};

// No network work happens here. Room is given the client because its setters send their changes
// through it.
Client::Client(Listener& listener, const JString& applicationID, const JString& appVersion, uint8_t connectionProtocol,
               bool autoLobbyStats, uint8_t /*regionSelectionMode: one region*/)
    : TheListener(listener), AppId(applicationID), AppVersion(appVersion), Protocol(connectionProtocol),
      AutoLobbyStats(autoLobbyStats), MaxPacketSize(Wire::DefaultMaxPacketSize), Room(*this)
{}

// Defined here because deleting Connection needs the complete FConnection. Destroying a connected
// client thereby also tells the server.
Client::~Client() = default;

// False means the call was refused and no callback will follow. True means the outcome comes
// through onConnectResult, even when the attempt has failed already. A good start merely begins
// the handshake; the rest happens in service().
bool Client::connect(const AuthenticationValues& authenticationValues, const JString& username,
                     const JString& serverAddress, uint8_t serverType)
{
    if (Connection || (State != PeerStates::PeerCreated && State != PeerStates::Disconnected))
        return false;
    if (Protocol != ConnectionProtocol::UDP || serverType > ServerType::MASTER_SERVER)
        return false;
    UserName = username;
    UserId = authenticationValues.userID;
    ConnectServerType = serverType;
    UserDisconnect = false;
    State = serverType == ServerType::NAME_SERVER ? PeerStates::ConnectingToNameserver : PeerStates::Connecting;

    // Closes at once but reports later. State keeps its connecting value until the queued call
    // runs, so another connect() before the next service() is refused.
    const auto Fail = [this](int Code, const char* Text) {
        CloseConnection();
        Defer([this, Code, Text] {
            State = PeerStates::Disconnected;
            TheListener.onConnectResult(Code, Text, JString(), JString());
        });
        return true;
    };
    ENetAddress Address;
    if (!Wire::InitializeEnet())
        return Fail(ErrorCode::SOCKET_ERROR, "ENet could not be initialised");
    if (!Wire::ParseEndpoint(serverAddress.utf8(), Wire::DefaultPort, Address))
        return Fail(ErrorCode::BAD_SERVER_ADDRESS, "bad server address");

    Connection = std::make_unique<FConnection>();
    // No local address, so the host accepts no incoming connections; it has room for one peer, and
    // the zeros leave the bandwidth unlimited.
    Connection->Host = enet_host_create(nullptr, 1, Wire::ChannelCount, 0, 0);
    if (!Connection->Host)
        return Fail(ErrorCode::SOCKET_ERROR, "no socket");
    // Set before the host is first serviced, so the limit holds from the first packet on.
    Connection->Host->maximumPacketSize = Wire::ReceiveLimit(MaxPacketSize);
    // Starts the handshake without waiting. Connected turns true when the CONNECT event reaches
    // HandleEnetEvent.
    Connection->Peer = enet_host_connect(Connection->Host, &Address, Wire::ChannelCount, 0);
    if (!Connection->Peer)
        return Fail(ErrorCode::SOCKET_ERROR, "no peer");
    Wire::SetPeerTimeout(Connection->Peer, DisconnectTimeoutMs);
    return true;
}

uint32_t Client::getServerSilence() const
{
    // Zero without a connection, the same answer as for a server heard from just now.
    return Connection && Connection->Connected && Connection->Peer ? Wire::SilentMs(Connection->Host, Connection->Peer)
                                                                   : 0;
}

// The listener hears onDisconnected from a later service() call, whether or not the connection
// stood. UserDisconnect marks the end as wanted, so HandleConnectionLost reports no error for it.
void Client::disconnect()
{
    if (State == PeerStates::PeerCreated || State == PeerStates::Disconnected || State == PeerStates::Disconnecting)
        return;
    UserDisconnect = true;
    if (Connection && Connection->Connected)
    {
        State = PeerStates::Disconnecting;
        enet_peer_disconnect(Connection->Peer, Wire::DisconnectReason::ClientDisconnect);
        // Sends the notice now; otherwise it would wait for the next service(). The DISCONNECT
        // event that follows finishes the work.
        enet_host_flush(Connection->Host);
        return;
    }
    // Not connected yet: there is nobody to tell.
    CloseConnection();
    // State waits at Disconnecting until the queued call runs, so a repeated disconnect() is
    // ignored and connect() refused. The reason passed has no effect, as UserDisconnect rules out
    // both error reports.
    State = PeerStates::Disconnecting;
    Defer([this] { HandleConnectionLost(Wire::DisconnectReason::Timeout); });
}

// With false this only pushes waiting packets out and makes no callbacks. With true it runs queued
// calls, takes in events, checks for a silent server, and runs whatever the events queued.
void Client::service(bool dispatchIncomingCommands)
{
    if (!dispatchIncomingCommands)
    {
        if (Connection && Connection->Host)
            enet_host_flush(Connection->Host);
        return;
    }
    RunDeferred();
    // A callback may close this connection or open another. Comparing with the pointer taken here
    // ends the loop then, and the comparison has to come before Current is used, as the host may
    // be gone.
    FConnection* Current = Connection.get();
    ENetEvent Event;
    // The wait of 0 polls without blocking. Events beyond the limit stay with ENet for the next
    // call.
    for (int I = 0; I < MaxEventsPerService && Connection.get() == Current && Current &&
                    enet_host_service(Current->Host, &Event, 0) > 0;
         ++I)
        HandleEnetEvent(Event);
    // ENet itself gives up only at its next resend, whose interval doubles each time: seconds late.
    if (Connection && Connection.get() == Current && Current->Connected && Current->Peer &&
        Wire::SilentMs(Current->Host, Current->Peer) > DisconnectTimeoutMs)
    {
        // A reset drops the peer without raising a DISCONNECT event, so the loss has to be handled
        // by hand on the next line.
        enet_peer_reset(Current->Peer);
        HandleConnectionLost(Wire::DisconnectReason::Timeout);
    }
    RunDeferred();
}

void Client::Defer(std::function<void()> Call) { Deferred.push_back(std::move(Call)); }

void Client::RunDeferred()
{
    while (!Deferred.empty())
    {
        // Taking the whole queue out first lets a call queue further ones without disturbing the
        // vector being walked. The outer loop runs those too, so the queue is empty on return.
        std::vector<std::function<void()>> Calls;
        Calls.swap(Deferred);
        for (auto& Call : Calls)
            Call();
    }
}

void Client::Debug(int Level, const JString& Text)
{
    // The level is checked when the message is made, not when it is delivered. The lambda holds
    // its own copy of the text, since the caller's may be gone by then.
    if (Level <= DebugOutputLevel)
        Defer([this, Level, Text] { TheListener.onDebugOutput(Level, Text); });
}

void Client::HandleEnetEvent(const ENetEvent& Event)
{
    switch (Event.type)
    {
    case ENET_EVENT_TYPE_CONNECT:
    {
        // Must precede SendRequest below, which refuses to send without it. The transport stands
        // now, but the session does not: State reaches Authenticated when the server accepts this
        // request.
        Connection->Connected = true;
        Wire::ConfigurePeer(Connection->Peer, DisconnectTimeoutMs);
        State =
            ConnectServerType == ServerType::NAME_SERVER ? PeerStates::ConnectedToNameserver : PeerStates::Connected;
        Hashtable P;
        P.put(Param::AppId, AppId);
        P.put(Param::AppVersion, AppVersion);
        P.put(Param::UserName, UserName);
        P.put(Param::UserId, UserId);
        P.put(Param::ServerType, ConnectServerType);
        P.put(Param::LobbyStatsOn, AutoLobbyStats);
        SendRequest(Wire::Op::Authenticate, P);
        break;
    }
    case ENET_EVENT_TYPE_RECEIVE:
        HandlePacket(Event.packet->data, Event.packet->dataLength);
        // ENet hands a received packet over to the receiver, so it must be freed here, after the
        // handler has finished reading its bytes. It does not go with the host, so this holds even
        // if a callback closed the connection.
        enet_packet_destroy(Event.packet);
        break;
    // The event's data is the number given by the side that disconnected; HandleConnectionLost
    // maps it to an error code.
    case ENET_EVENT_TYPE_DISCONNECT: HandleConnectionLost(Event.data); break;
    case ENET_EVENT_TYPE_NONE: break;
    }
}

void Client::CloseConnection()
{
    if (Connection)
    {
        // The peer is gone (or never was); reset it so the destructor sends nothing more.
        Connection->Connected = false;
        Connection.reset();
    }
}

// Tidies up first and calls the listener last, so that State already reads Disconnected in the
// callbacks. A loss while signing in gives onConnectResult alone. A later one gives
// onConnectionError and then onDisconnected, and one the user asked for gives onDisconnected
// alone.
void Client::HandleConnectionLost(uint32_t Reason)
{
    // Both are saved because the clean-up below overwrites them, and the choice of callback and
    // text depends on them.
    const int Before = State;
    const bool WasConnected = Connection && Connection->Connected;
    if (Connection)
    {
        Connection->Peer = nullptr; // ENet has already let the peer go
        CloseConnection();
    }
    ClearRoom();
    RoomNameList.clear();
    State = PeerStates::Disconnected;
    const bool Authenticating = Before == PeerStates::ConnectingToNameserver || Before == PeerStates::Connecting ||
                                Before == PeerStates::ConnectedToNameserver || Before == PeerStates::Connected;
    if (Authenticating && !UserDisconnect)
    {
        const int Code = Reason == Wire::DisconnectReason::AuthenticationFailed ? ErrorCode::INVALID_AUTHENTICATION
                                                                                : ErrorCode::CONNECT_FAILED;
        TheListener.onConnectResult(Code,
                                    WasConnected ? "the server closed the connection" : "no answer from the server",
                                    JString(), JString());
        return;
    }
    if (!UserDisconnect)
    {
        // Reasons without a case of their own keep this general code.
        int Code = ErrorCode::SERVER_DISCONNECTED;
        switch (Reason)
        {
        case Wire::DisconnectReason::Timeout: Code = ErrorCode::TIMEOUT; break;
        case Wire::DisconnectReason::Malformed: Code = ErrorCode::KICKED_MALFORMED; break;
        case Wire::DisconnectReason::ServerShutdown: Code = ErrorCode::SERVER_SHUTDOWN; break;
        }
        TheListener.onConnectionError(Code);
    }
    TheListener.onDisconnected();
}

// True means ENet has queued the packet, not that it arrived; it leaves with the next service or
// flush. On false nothing was queued, and the op methods then leave State as it was.
bool Client::SendRequest(uint8_t OpCode, const Hashtable& Params, bool Reliable, uint8_t Channel)
{
    if (!Connection || !Connection->Connected || Channel >= Wire::ChannelCount)
        return false;
    Wire::FMessage Message;
    Message.Kind = Wire::EKind::Request;
    Message.Code = OpCode;
    Message.Params = Params;
    // The size is known only after encoding, so the limit is checked on the finished bytes.
    // SendBuffer is reused from call to call, and ENet makes its own copy of it.
    if (!Wire::Encode(Message, SendBuffer) || SendBuffer.size() > MaxPacketSize)
    {
        Debug(Common::DebugLevel::ERRORS, "operation " + std::to_string(OpCode) + " does not fit in a packet");
        return false;
    }
    ENetPacket* Packet =
        enet_packet_create(SendBuffer.data(), SendBuffer.size(), Reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!Packet)
    {
        Debug(Common::DebugLevel::ERRORS, "operation " + std::to_string(OpCode) + " not sent: no packet of " +
                                              std::to_string(SendBuffer.size()) + " bytes could be allocated");
        return false;
    }
    if (enet_peer_send(Connection->Peer, Channel, Packet) < 0)
    {
        // ENet takes the packet over only when the send succeeds; after a refusal it is still ours
        // to free.
        enet_packet_destroy(Packet);
        return false;
    }
    return true;
}

void Client::HandlePacket(const uint8_t* Data, std::size_t Size)
{
    Wire::FMessage Message;
    if (const Wire::EDecodeError Error = Wire::Decode(Data, Size, Message); Error != Wire::EDecodeError::None)
    {
        // A packet that cannot be decoded is dropped whole and the connection stays open. Debug
        // queues its text while the error code is reported at once, so the listener gets the code
        // first.
        Debug(Common::DebugLevel::ERRORS,
              JString(std::string("dropped a packet from the server: ") + Wire::Describe(Error)));
        TheListener.onClientError(ErrorCode::MALFORMED_PACKET);
        return;
    }
    switch (Message.Kind)
    {
    case Wire::EKind::Response:
        HandleResponse(Message.Code, Message.ReturnCode, Message.DebugMessage, Message.Params);
        break;
    case Wire::EKind::Event: HandleEvent(Message.Code, Message.Params); break;
    case Wire::EKind::GameEvent:
        // Game events that arrive before the join is confirmed, or while leaving, are dropped
        // without a report.
        if (State == PeerStates::Joined)
            TheListener.onEventReceived(Message.Sender, Message.Code, Message.Data);
        break;
    // Requests travel from client to server, so one coming the other way is reported as
    // unexpected.
    case Wire::EKind::Request: TheListener.onClientError(ErrorCode::UNEXPECTED_MESSAGE); break;
    }
}

// Sets State before calling the listener, so that a callback may start the next operation. For the
// same reason State is read again after a callback before anything more is sent.
void Client::HandleResponse(uint8_t OpCode, int ReturnCode, const JString& Message, const Hashtable& P)
{
    switch (OpCode)
    {
    case Wire::Op::Authenticate:
        if (ReturnCode != ErrorCode::OK)
        {
            // The server closes the connection after a refusal: report it now, say goodbye at once (so that
            // the server need not wait for its timeout) and stop listening.
            UserDisconnect = true;
            // Connected is still set, so the destructor sends the goodbye. Going through
            // CloseConnection would suppress it.
            Connection.reset();
            State = PeerStates::Disconnected;
            TheListener.onConnectResult(ReturnCode, Message, JString(), JString());
            return;
        }
        State = PeerStates::Authenticated;
        TheListener.onConnectResult(ErrorCode::OK, JString(), Read<JString>(P, Param::Cluster),
                                    Read<JString>(P, Param::Region));
        // The callback above may have sent a join or disconnected; the lobby is joined only if
        // State is still where this answer put it.
        if (AutoJoinLobby && State == PeerStates::Authenticated)
            opJoinLobby();
        return;
    case Wire::Op::JoinLobby:
        if (ReturnCode != ErrorCode::OK)
            TheListener.onServerError(ReturnCode);
        else if (State == PeerStates::Authenticated)
        {
            // opJoinLobby leaves State alone while it waits, so still being Authenticated means no
            // room join overtook the request.
            State = PeerStates::JoinedLobby;
            TheListener.onJoinedLobby();
        }
        else if (State == PeerStates::Joining && StateBeforeJoin == PeerStates::Authenticated)
        {
            // A join sent while the lobby join was on its way: a failed join now returns to the lobby.
            StateBeforeJoin = PeerStates::JoinedLobby;
            TheListener.onJoinedLobby();
        }
        return;
    case Wire::Op::LeaveLobby:
        if (ReturnCode != ErrorCode::OK)
            TheListener.onServerError(ReturnCode);
        else
        {
            // Any other state is left alone, such as Joining after a room join sent in the
            // meantime.
            if (State == PeerStates::JoinedLobby)
                State = PeerStates::Authenticated;
            RoomNameList.clear();
            TheListener.onLeftLobby();
        }
        return;
    case Wire::Op::CreateRoom:
    case Wire::Op::JoinRandomRoom: HandleJoinResult(OpCode, ReturnCode, Message, P); return;
    case Wire::Op::LeaveRoom:
        // A granted leave ends in Authenticated, outside any lobby, even if the room was joined
        // from one; AutoJoinLobby then asks for the lobby again. A refused leave puts the client
        // back in the room.
        if (ReturnCode == ErrorCode::OK)
        {
            ClearRoom();
            State = PeerStates::Authenticated;
        }
        else if (State == PeerStates::Leaving)
            State = PeerStates::Joined;
        TheListener.onLeaveRoomResult(ReturnCode, Message);
        if (ReturnCode == ErrorCode::OK && AutoJoinLobby && State == PeerStates::Authenticated)
            opJoinLobby();
        return;
    case Wire::Op::LobbyStats:
        if (ReturnCode != ErrorCode::OK)
            TheListener.onServerError(ReturnCode);
        else
            TheListener.onLobbyStatsResult(ReadLobbyStats(P));
        return;
    default:
        // Operations without a result of their own answer only when they fail.
        if (ReturnCode != ErrorCode::OK)
        {
            Debug(Common::DebugLevel::WARNINGS, "operation " + std::to_string(OpCode) + " failed: " + Message.utf8());
            TheListener.onServerError(ReturnCode);
        }
        return;
    }
}

// Serves both room creation and random joins. The room is filled and State set before the
// callback, so the listener can use the room at once. A failed attempt goes back to the state from
// which it was sent.
void Client::HandleJoinResult(uint8_t OpCode, int ReturnCode, const JString& Message, const Hashtable& P)
{
    if (ReturnCode == ErrorCode::OK && State == PeerStates::Joining)
    {
        EnterRoom(P);
        State = PeerStates::Joined;
    }
    else if (State == PeerStates::Joining)
        State = StateBeforeJoin;
    const Hashtable& RoomProps = Room.getCustomProperties();
    const Hashtable NoProps;
    // On failure there is no player number to report, so -1 is passed along with the error code.
    const int Nr = ReturnCode == ErrorCode::OK ? LocalPlayer.getNumber() : -1;
    if (OpCode == Wire::Op::CreateRoom)
        TheListener.onCreateRoomResult(Nr, RoomProps, NoProps, ReturnCode, Message);
    else
        TheListener.onJoinRandomRoomResult(Nr, RoomProps, NoProps, ReturnCode, Message);
}

void Client::EnterRoom(const Hashtable& P)
{
    // Players are appended below, so entries of an earlier room must be gone first.
    ClearRoom();
    Room.Name = Read<JString>(P, Param::RoomName);
    Room.MaxPlayers = static_cast<uint8_t>(Read<int32_t>(P, Param::MaxPlayers));
    Room.IsOpen = Read<bool>(P, Param::IsOpen);
    Room.IsVisible = Read<bool>(P, Param::IsVisible);
    Room.CustomProperties = Read<Hashtable>(P, Param::RoomProps);
    const Int32Array Nrs = Read<Int32Array>(P, Param::ActorNrs);
    const TextArray Names = Read<TextArray>(P, Param::ActorNames);
    // The numbers lead. Numbers {1, 2} with the single name "a" give player 2 an empty name, and
    // surplus names are ignored.
    for (std::size_t I = 0; I < Nrs.size(); ++I)
    {
        Player Entry;
        Entry.Number = Nrs[I];
        Entry.Name = I < Names.size() ? Names[I] : JString();
        Room.Players.push_back(std::move(Entry));
    }
    LocalPlayer.Number = Read<int32_t>(P, Param::ActorNr, -1);
    LocalPlayer.Name = UserName;
    // Has to come last: it marks the entries in Players and compares with LocalPlayer.Number, so
    // both must be filled.
    SetMaster(Read<int32_t>(P, Param::MasterActor));
}

// Keeps three records of the master in step: the room's number, the flag of each listed player,
// and that of LocalPlayer, which is a separate object and not an entry of the list.
void Client::SetMaster(int MasterNr)
{
    Room.MasterClientId = MasterNr;
    for (Player& Each : Room.Players)
        Each.IsMasterClient = Each.Number == MasterNr;
    // A local number of -1 means not being in a room, so a master number of -1 must not match it.
    LocalPlayer.IsMasterClient = LocalPlayer.Number != -1 && LocalPlayer.Number == MasterNr;
}

void Client::ClearRoom()
{
    Room.Name = JString();
    Room.Players.clear();
    Room.MaxPlayers = 0;
    Room.IsOpen = false;
    Room.IsVisible = false;
    Room.MasterClientId = 0;
    Room.CustomProperties.clear();
    // The local player's name stays; just its number and master flag belong to the room.
    LocalPlayer.Number = -1;
    LocalPlayer.IsMasterClient = false;
}

void Client::HandleEvent(uint8_t Code, const Hashtable& P)
{
    switch (Code)
    {
    case Wire::Ev::PlayerJoined:
    {
        if (State != PeerStates::Joined)
            return;
        Player Entry;
        Entry.Number = Read<int32_t>(P, Param::ActorNr, -1);
        Entry.Name = Read<JString>(P, Param::UserName);
        // SetMaster does not run for a join, so the new entry's flag is worked out here.
        Entry.IsMasterClient = Entry.Number == Room.MasterClientId;
        Room.Players.push_back(std::move(Entry));
        const Int32Array Nrs = Read<Int32Array>(P, Param::ActorNrs);
        TheListener.onPlayerJoinedRoom(Room.Players.back().Number, std::vector<int>(Nrs.begin(), Nrs.end()),
                                       Room.Players.back());
        return;
    }
    case Wire::Ev::PlayerLeft:
    {
        // Departures are followed while leaving too, because a refused leave returns the client to
        // this room and its player list must still be right.
        if (State != PeerStates::Joined && State != PeerStates::Leaving)
            return;
        const int Nr = Read<int32_t>(P, Param::ActorNr, -1);
        std::erase_if(Room.Players, [Nr](const Player& Each) { return Each.Number == Nr; });
        const int OldMaster = Room.MasterClientId;
        // A packet without a master keeps the old one. The player is gone and the flags are up to
        // date before either callback, so the listener sees the room as it now is.
        SetMaster(Read<int32_t>(P, Param::MasterActor, OldMaster));
        TheListener.onPlayerLeftRoom(Nr, Read<bool>(P, Param::IsInactive));
        if (Room.MasterClientId != OldMaster)
            TheListener.onMasterClientChanged(Room.MasterClientId, OldMaster);
        return;
    }
    case Wire::Ev::AppStats:
        GamesRunning = Read<int32_t>(P, Param::RoomsRunning);
        PlayersIngame = Read<int32_t>(P, Param::PlayersInRooms);
        PlayersOnline = Read<int32_t>(P, Param::PlayersOnline);
        TheListener.onAppStatsChanged();
        return;
    case Wire::Ev::LobbyStats: TheListener.onLobbyStatsChanged(ReadLobbyStats(P)); return;
    case Wire::Ev::RoomList:
    {
        const TextArray Names = Read<TextArray>(P, Param::RoomNames);
        // Each event carries the full list, which replaces the old one.
        RoomNameList.assign(Names.begin(), Names.end());
        TheListener.onRoomListChanged();
        return;
    }
    case Wire::Ev::RoomProperties:
    {
        if (State != PeerStates::Joined)
            return;
        // A field that was not sent keeps its present value, so the packet may carry just what
        // changed.
        Room.IsOpen = Read<bool>(P, Param::IsOpen, Room.IsOpen);
        Room.IsVisible = Read<bool>(P, Param::IsVisible, Room.IsVisible);
        const Hashtable Changes = Read<Hashtable>(P, Param::RoomProps);
        Wire::ApplyPropertyChanges(Room.CustomProperties, Changes);
        // The listener gets the changes alone; the merged table is in the room.
        TheListener.onRoomPropertiesChange(Changes);
        return;
    }
    default: TheListener.onClientError(ErrorCode::UNEXPECTED_MESSAGE); return;
    }
}

bool Client::opJoinLobby(const JString& lobbyName, uint8_t lobbyType)
{
    // State stays Authenticated until the answer comes, so a room join may be sent meanwhile.
    // HandleResponse deals with the lobby's answer in either case.
    if (State != PeerStates::Authenticated)
        return false;
    Hashtable P;
    P.put(Param::LobbyName, lobbyName);
    P.put(Param::LobbyType, lobbyType);
    return SendRequest(Wire::Op::JoinLobby, P);
}

bool Client::opLeaveLobby()
{
    return State == PeerStates::JoinedLobby && SendRequest(Wire::Op::LeaveLobby, Hashtable());
}

bool Client::opJoinRandomRoom(const Hashtable& customRoomProperties, uint8_t maxPlayers, uint8_t matchmakingMode,
                              const JString& lobbyName, uint8_t lobbyType, const JString& sqlLobbyFilter,
                              const std::vector<JString>& expectedUsers)
{
    // Options this client does not pass on, namely other matchmaking modes, a filter or expected
    // users, are refused here instead of being silently ignored.
    if ((State != PeerStates::Authenticated && State != PeerStates::JoinedLobby) ||
        matchmakingMode != MatchmakingMode::FILL_ROOM || !sqlLobbyFilter.empty() || !expectedUsers.empty())
        return false;
    Hashtable P;
    P.put(Param::RoomProps, customRoomProperties);
    P.put(Param::MaxPlayers, static_cast<int32_t>(maxPlayers));
    P.put(Param::LobbyName, lobbyName);
    P.put(Param::LobbyType, lobbyType);
    if (!SendRequest(Wire::Op::JoinRandomRoom, P))
        return false;
    // Saved before State changes, so that a failed join has somewhere to return to. This comes
    // after the send, so a request that could not go out changes nothing.
    StateBeforeJoin = State;
    State = PeerStates::Joining;
    return true;
}

bool Client::opCreateRoom(const JString& gameID, const RoomOptions& options, const std::vector<JString>& expectedUsers)
{
    if ((State != PeerStates::Authenticated && State != PeerStates::JoinedLobby) || !expectedUsers.empty())
        return false;
    Hashtable P;
    P.put(Param::RoomName, gameID);
    P.put(Param::IsVisible, options.isVisible);
    P.put(Param::IsOpen, options.isOpen);
    // Widened to 32 bits, the type in which EnterRoom reads the same field back.
    P.put(Param::MaxPlayers, static_cast<int32_t>(options.maxPlayers));
    P.put(Param::RoomProps, options.customRoomProperties);
    P.put(Param::LobbyName, options.lobbyName);
    P.put(Param::LobbyType, options.lobbyType);
    if (!SendRequest(Wire::Op::CreateRoom, P))
        return false;
    StateBeforeJoin = State;
    State = PeerStates::Joining;
    return true;
}

bool Client::opLeaveRoom(bool willComeBack, bool /*sendAuthCookie: no web hooks*/)
{
    // Players cannot come back to a room here: a leave always abandons it.
    if (State != PeerStates::Joined || willComeBack || !SendRequest(Wire::Op::LeaveRoom, Hashtable()))
        return false;
    // From here on game events are dropped and new ones refused, until the answer ends the stay or
    // restores Joined.
    State = PeerStates::Leaving;
    return true;
}

bool Client::opRaiseEvent(bool reliable, const Hashtable& parameters, uint8_t eventCode,
                          const RaiseEventOptions& options)
{
    // The explicit Object picks the overload below; passing the table itself would call this one
    // again.
    return opRaiseEvent(reliable, Object(parameters), eventCode, options);
}

bool Client::opRaiseEvent(bool reliable, const Object& content, uint8_t eventCode, const RaiseEventOptions& options)
{
    // Cached events and receiver groups above MASTER_CLIENT are refused before anything is built.
    if (State != PeerStates::Joined || options.eventCaching != EventCache::DO_NOT_CACHE ||
        options.receiverGroup > ReceiverGroup::MASTER_CLIENT)
        return false;
    Hashtable P;
    // Five is the most the code below can put in. Options at their default are left out, so a
    // plain event to the others carries two entries.
    P.reserve(5);
    P.put(Param::EventCode, eventCode);
    P.put(Param::EventData, content);
    if (options.receiverGroup != ReceiverGroup::OTHERS)
        P.put(Param::Receivers, options.receiverGroup);
    if (options.interestGroup != 0)
        P.put(Param::InterestGroup, options.interestGroup);
    if (!options.targetPlayers.empty())
        P.put(Param::TargetActors, Int32Array(options.targetPlayers));
    // Raised events choose their own reliability and channel; the other operations use the
    // defaults of SendRequest, which also refuses a channel out of range.
    return SendRequest(Wire::Op::RaiseEvent, P, reliable, options.channelID);
}

bool Client::opLobbyStats(const std::vector<LobbyStatsRequest>& lobbiesToQuery)
{
    // Allowed in every state from Authenticated onwards, including while a join or leave is
    // waiting for its answer.
    if (State != PeerStates::Authenticated && State != PeerStates::JoinedLobby && State != PeerStates::Joining &&
        State != PeerStates::Joined && State != PeerStates::Leaving)
        return false;
    TextArray Names;
    Int32Array Types;
    // Name and type of a lobby share an index in the two arrays, the layout ReadLobbyStats expects
    // in the answer.
    for (const LobbyStatsRequest& Each : lobbiesToQuery)
    {
        Names.push_back(Each.name);
        Types.push_back(Each.type);
    }
    Hashtable P;
    P.put(Param::LobbyNames, std::move(Names));
    P.put(Param::LobbyTypes, std::move(Types));
    return SendRequest(Wire::Op::LobbyStats, P);
}

bool Client::opChangeGroups(const std::vector<uint8_t>* groupsToRemove, const std::vector<uint8_t>* groupsToAdd)
{
    if (State != PeerStates::Joined)
        return false;
    Hashtable P;
    // Null and empty differ: a null list leaves its key out of the request, while an empty one is
    // sent as an empty array. The group bytes are widened to 32-bit numbers for the array type.
    if (groupsToRemove)
        P.put(Param::GroupsToLeave, Int32Array(groupsToRemove->begin(), groupsToRemove->end()));
    if (groupsToAdd)
        P.put(Param::GroupsToJoin, Int32Array(groupsToAdd->begin(), groupsToAdd->end()));
    return SendRequest(Wire::Op::ChangeGroups, P);
}

bool Client::SendRoomProperties(const Hashtable& Params)
{
    return State == PeerStates::Joined && SendRequest(Wire::Op::SetRoomProperties, Params);
}

bool MutableRoom::setIsOpen(bool isOpen, const WebFlags& /*webFlags: no web hooks*/)
{
    return SetFlag(Param::IsOpen, isOpen, IsOpen);
}

bool MutableRoom::setIsVisible(bool isVisible, const WebFlags& /*webFlags*/)
{
    return SetFlag(Param::IsVisible, isVisible, IsVisible);
}

// Puts one flag in a request and updates the local copy once that request is queued, without
// waiting for the server. If it cannot be sent, the copy keeps its value.
bool MutableRoom::SetFlag(uint8_t WireKey, bool Value, bool& Local)
{
    Hashtable P;
    P.put(WireKey, Value);
    if (!Owner->SendRoomProperties(P))
        return false;
    Local = Value;
    return true;
}

bool MutableRoom::addCustomProperties(const Hashtable& properties, const WebFlags& /*webFlags*/)
{
    Hashtable P;
    P.put(Param::RoomProps, properties);
    if (!Owner->SendRoomProperties(P))
        return false;
    // The same merge is used for property events from the server, so a change made here and one
    // received have the same effect on the table.
    Wire::ApplyPropertyChanges(CustomProperties, properties);
    return true;
}

JString LobbyStatsResponse::toString() const
{
    return "{name=\"" + name.utf8() + "\", type=" + std::to_string(type) + ", peers=" + std::to_string(peerCount) +
           ", rooms=" + std::to_string(roomCount) + "}";
}
} // namespace ExitGames::LoadBalancing
