/*
 * Serves the clients of one ENet host: it groups them into applications, lobbies and rooms,
 * answers their requests and relays game events between players of a room. Handle takes each ENet
 * event; a received packet goes through OnReceive to Dispatch and on to a handler, whose answer
 * leaves through Respond and SendToAll. Peers owns the clients, Apps the applications and each
 * application its rooms, while the pointers between them are plain and must be cleared in order:
 * room first, then application, then client. Nothing here takes a lock, so calls must not overlap.
 */
#include "Rooms.h"

#include "ExitGames/LoadBalancing/ErrorCode.h"
#include "ExitGames/LoadBalancing/Options.h"
#include "RealtimeWire/Enet.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace RealtimeServer
{
using ExitGames::Common::EReadResult;
using ExitGames::Common::Int32Array;
using ExitGames::Common::JString;
using ExitGames::Common::Key;
using ExitGames::Common::Object;
using ExitGames::Common::TextArray;
namespace Op = RealtimeWire::Op;
namespace Ev = RealtimeWire::Ev;
namespace Param = RealtimeWire::Param;
namespace Reason = RealtimeWire::DisconnectReason;

namespace ErrorCode = ExitGames::LoadBalancing::ErrorCode;
namespace ReceiverGroup = ExitGames::LoadBalancing::ReceiverGroup;

namespace
{
// A value that must be present with type T.
template<class T>
bool Need(const Hashtable& P, uint8_t K, T& Out)
{
    // A missing key and a value of another type both fail here, and the request then counts as
    // malformed.
    return P.read(Key(K), Out) == EReadResult::Ok;
}

// A value that may be absent (Out keeps its default) but must have type T when present.
template<class T>
bool Optional(const Hashtable& P, uint8_t K, T& Out)
{
    const EReadResult R = P.read(Key(K), Out);
    return R == EReadResult::Ok || R == EReadResult::Missing;
}

// Without a lobby name the result has the empty name, and without a type it keeps the default type
// of FLobbyKey. OnJoinLobby, OnCreateRoom and OnJoinRandomRoom share this, so leaving both out
// means the same lobby in each of them.
bool ReadLobby(const Hashtable& P, FLobbyKey& Out)
{
    JString Name;
    if (!Optional(P, Param::LobbyName, Name) || !Optional(P, Param::LobbyType, Out.Type))
        return false;
    Out.Name = Name.utf8();
    return true;
}

// A client's text for the log: in double quotes, its first 64 bytes (cut at a character boundary, with the
// whole length after the quotes when cut), escaped so that it cannot end the line or reach a terminal as a
// control: quote and backslash, C0 and C1 controls, DEL, the line and paragraph separators and bytes that
// are not UTF-8 are written as \", \\, \n, \r, \t, \xHH (a byte) or \uHHHH (a character).
std::string Quoted(std::string_view Text)
{
    constexpr std::size_t Shown = 64;
    std::size_t End = std::min(Text.size(), Shown);
    // Steps back while the first byte left out is a UTF-8 continuation byte. If a three-byte
    // character takes bytes 62 to 64, End goes from 64 to 62 and the character is left out whole.
    while (End > 0 && End < Text.size() && (static_cast<uint8_t>(Text[End]) & 0xC0) == 0x80)
        --End;
    std::string Out = "\"";
    // The longest escape is a backslash, u and four hex digits, which with the final zero takes 7
    // of the 8 bytes.
    char Hex[8];
    for (std::size_t I = 0; I < End;)
    {
        uint32_t Cp = 0;
        const std::size_t Length = RealtimeWire::Utf8Char(Text.data() + I, End - I, Cp);
        const auto Byte = static_cast<uint8_t>(Text[I]);
        // Length 0 means that no valid character starts here. Then the single byte is written in
        // hex and skipped, so the loop always moves forward.
        if (Length == 0 || Cp < 0x20 || Cp == 0x7F)
        {
            const char* Named = Cp == '\n' ? "\\n" : Cp == '\r' ? "\\r" : Cp == '\t' ? "\\t" : nullptr;
            // Cp is trusted only when a character was decoded, so the test of Length comes first.
            if (Length != 0 && Named)
                Out += Named;
            else
                std::snprintf(Hex, sizeof Hex, "\\x%02x", Byte), Out += Hex;
            I += std::max<std::size_t>(Length, 1);
            continue;
        }
        if (Cp == '"' || Cp == '\\')
            Out += '\\';
        // These characters are valid UTF-8 but act as controls or line breaks, so they are shown
        // by number rather than copied.
        if ((Cp >= 0x80 && Cp <= 0x9F) || Cp == 0x2028 || Cp == 0x2029)
            std::snprintf(Hex, sizeof Hex, "\\u%04x", Cp), Out += Hex;
        else
            Out.append(Text.data() + I, Length);
        I += Length;
    }
    Out += '"';
    if (End < Text.size())
        Out += "... (" + std::to_string(Text.size()) + " bytes)";
    return Out;
}

// Gives, for example, "user name over the limit (300 bytes, at most 256)". The text goes both to
// the log and back to the client.
std::string OverLimit(const char* What, std::size_t Size, std::size_t Limit, const char* Unit = "bytes")
{
    return std::string(What) + " over the limit (" + std::to_string(Size) + " " + Unit + ", at most " +
           std::to_string(Limit) + ")";
}

// Group 0 is refused because Relay reads it as no group at all. An empty list passes;
// OnChangeGroups gives it a meaning of its own.
bool IsGroupList(const Int32Array& Groups)
{
    return std::all_of(Groups.begin(), Groups.end(), [](int32_t G) { return G >= 1 && G <= 255; });
}
} // namespace

// Peers gets one slot for each peer the host can hold, so SlotOf can index it for as long as this
// object lives.
FRooms::FRooms(const FServerSettings& Settings, FServerStats& Stats, ENetHost* Host)
    : Settings(Settings), Stats(Stats), Host(Host), Peers(Host->peerCount)
{}

// The ENet peers belong to the host, not to this object. Their data pointers are cleared so that
// none is left pointing to a freed FPeer.
FRooms::~FRooms()
{
    for (auto& P : Peers)
        if (P && P->Peer)
            P->Peer->data = nullptr;
}

void FRooms::Log(const std::string& Line) const { Settings.Log(Line); }

std::string FRooms::Who(const FPeer& P) const
{
    // The question mark stays when the address cannot be turned into text. The user name is quoted
    // because the client chose it.
    char Ip[64] = "?";
    enet_address_get_host_ip(&P.Address, Ip, sizeof Ip);
    std::string Text = "peer " + std::to_string(P.Serial) + " (" + Ip + ":" + std::to_string(P.Address.port);
    if (!P.UserName.empty())
        Text += ", " + Quoted(P.UserName);
    return Text + ")";
}

void FRooms::Handle(const ENetEvent& Event)
{
    switch (Event.type)
    {
    case ENET_EVENT_TYPE_CONNECT: OnConnect(Event.peer); break;
    case ENET_EVENT_TYPE_DISCONNECT:
        // A null data pointer means that the client was already released. A client being kicked is
        // logged as disconnected, not as timed out, even when it never answers. OnDisconnect
        // destroys P, so nothing may use it afterwards.
        if (auto* P = static_cast<FPeer*>(Event.peer->data))
            OnDisconnect(*P, Event.data == Reason::Timeout && !P->Closing);
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        if (auto* P = static_cast<FPeer*>(Event.peer->data))
            OnReceive(*P, *Event.packet, Event.channelID);
        // A game event goes on in the packet it came in: ENet frees that once it has gone to everyone.
        if (Event.packet->referenceCount == 0)
            enet_packet_destroy(Event.packet);
        break;
    case ENET_EVENT_TYPE_NONE: break;
    }
}

// Peers owns the new FPeer, and the ENet peer's data pointer is the way back to it from later
// events. The client belongs to no application until it authenticates.
void FRooms::OnConnect(ENetPeer* Peer)
{
    auto P = std::make_unique<FPeer>();
    P->Peer = Peer;
    P->Serial = NextPeerSerial++;
    P->Address = Peer->address;
    RealtimeWire::ConfigurePeer(Peer, Settings.PeerTimeoutMs);
    Peer->data = P.get();
    // Logged before the move below, after which P is null.
    Log("connect " + Who(*P));
    Peers[SlotOf(Peer)] = std::move(P);
    ++PeerCount;
    ++Stats.PeersConnected;
}

// The order matters: LeaveRoom needs P.App, which ReleaseApp clears, and the reset at the end
// destroys P itself. For a client that Kick already took out of its room, LeaveRoom does nothing.
void FRooms::OnDisconnect(FPeer& P, bool TimedOut)
{
    LeaveRoom(P, TimedOut ? "timed out" : "disconnected");
    ReleaseApp(P);
    Log(std::string(TimedOut ? "timeout " : "disconnect ") + Who(P));
    P.Peer->data = nullptr;
    --Stats.PeersConnected;
    --PeerCount;
    Peers[SlotOf(P.Peer)].reset();
}

// Finds clients that have been silent for longer than the timeout, without waiting for ENet to
// report them. They are collected first, so that Peers is not changed while it is walked.
void FRooms::DropSilentPeers()
{
    std::vector<FPeer*> Silent;
    for (auto& P : Peers)
        if (P && RealtimeWire::SilentMs(Host, P->Peer) > Settings.PeerTimeoutMs)
            Silent.push_back(P.get());
    for (FPeer* P : Silent)
    {
        // Kept aside because OnDisconnect destroys P, while the ENet peer still has to be reset.
        ENetPeer* Peer = P->Peer;
        OnDisconnect(*P, true);
        // A reset raises no disconnect event, which is why OnDisconnect is called by hand. The
        // client is not notified either.
        enet_peer_reset(Peer);
    }
}

// Counts and logs a packet that is not acted on. Oversized packets count towards the same
// per-client limit as malformed ones: with a limit of 3, the third one gets the client kicked. A
// limit of 0 turns the kicking off.
void FRooms::Drop(FPeer& P, const std::string& Why, bool Oversized)
{
    ++(Oversized ? Stats.OversizedDropped : Stats.MalformedDropped);
    Log("drop packet of " + Who(P) + ": " + Why);
    if (Settings.MaxMalformedPerPeer > 0 && ++P.Malformed >= Settings.MaxMalformedPerPeer)
    {
        ++Stats.PeersDisconnected;
        Kick(P, Reason::Malformed, "too many malformed packets");
    }
}

// The room sees the player leave at once, but the FPeer stays, still listed in its application,
// until ENet reports the disconnect. Until then Closing makes OnReceive ignore its packets and
// SendPacket skip it. A second call does nothing.
void FRooms::Kick(FPeer& P, uint32_t Why, const std::string& Text)
{
    if (P.Closing)
        return;
    P.Closing = true;
    LeaveRoom(P, Text.c_str());
    Log("disconnect " + Who(P) + ": " + Text);
    // The later variant first delivers what is already queued, so a refusal sent just before the
    // kick still arrives. An answer has to be queued before Kick, since nothing is sent to a
    // closing client.
    enet_peer_disconnect_later(P.Peer, Why);
}

void FRooms::OnReceive(FPeer& P, ENetPacket& Packet, uint8_t Channel)
{
    ++Stats.PacketsReceived;
    if (P.Closing)
        return;
    // The size is tested before any parsing, so an oversized packet costs no decoding work.
    if (Packet.dataLength > Settings.MaxPacketSize)
    {
        Drop(P, "oversized (" + std::to_string(Packet.dataLength) + " bytes)", true);
        return;
    }
    // Checked in place first; the frequent game event is relayed from the received bytes.
    RealtimeWire::FMessageView View;
    if (const auto Error = RealtimeWire::Validate(Packet.data, Packet.dataLength, View);
        Error != RealtimeWire::EDecodeError::None)
        return Drop(P, RealtimeWire::Describe(Error));
    if (View.Kind != RealtimeWire::EKind::Request)
        return Drop(P, "not a request");
    // The short way for game events: no FMessage is built, and the value stays where it lies in
    // the packet. An event from a client without an application, or one whose view is not
    // complete, takes the full decoding below.
    if (View.Code == Op::RaiseEvent && P.App && View.Complete)
    {
        if (!OnRaiseEvent(P, View, Packet, Channel))
            Drop(P, "bad request " + std::to_string(View.Code));
        return;
    }
    FMessage Request;
    if (const auto Error = RealtimeWire::Decode(Packet.data, Packet.dataLength, Request);
        Error != RealtimeWire::EDecodeError::None)
        return Drop(P, RealtimeWire::Describe(Error));
    if (!Dispatch(P, Request, Packet, Channel))
        Drop(P, "bad request " + std::to_string(Request.Code));
}

// Returns false for a request that is malformed, which OnReceive then drops and counts against the
// client. A well-formed request that cannot be granted is answered with an error code and returns
// true. The handlers called here keep to the same rule.
bool FRooms::Dispatch(FPeer& P, const FMessage& Request, const ENetPacket& Packet, uint8_t Channel)
{
    const Hashtable& Params = Request.Params;
    // Tested before authentication, so a code outside the range counts as malformed even from a
    // client that has not authenticated.
    if (Request.Code < Op::Authenticate || Request.Code > Op::LeaveLobby)
        return false;
    if (Request.Code == Op::Authenticate)
        return OnAuthenticate(P, Params);
    // The handlers below use P.App without a check, so this test has to come before them.
    if (!P.App)
    {
        Respond(P, Request.Code, ErrorCode::OPERATION_INVALID, "not authenticated");
        return true;
    }
    switch (Request.Code)
    {
    case Op::JoinLobby: return OnJoinLobby(P, Params);
    case Op::LeaveLobby:
        if (!P.InLobby)
            Respond(P, Op::LeaveLobby, ErrorCode::OPERATION_INVALID, "not in a lobby");
        else
        {
            P.InLobby = false;
            Respond(P, Op::LeaveLobby, ErrorCode::OK, "");
        }
        return true;
    case Op::CreateRoom: return OnCreateRoom(P, Params);
    case Op::JoinRandomRoom: return OnJoinRandomRoom(P, Params);
    case Op::LeaveRoom:
        if (!P.Room)
            Respond(P, Op::LeaveRoom, ErrorCode::OPERATION_INVALID, "not in a room");
        else
        {
            LeaveRoom(P, "left");
            Respond(P, Op::LeaveRoom, ErrorCode::OK, "");
        }
        return true;
    // The event is sent on with the reliability and on the channel it arrived with.
    case Op::RaiseEvent: return OnRaiseEvent(P, Params, (Packet.flags & ENET_PACKET_FLAG_RELIABLE) != 0, Channel);
    case Op::SetRoomProperties: return OnSetRoomProperties(P, Params);
    case Op::ChangeGroups: return OnChangeGroups(P, Params);
    case Op::LobbyStats: return OnLobbyStats(P, Params);
    default: return false;
    }
}

// Checks run from cheap to final: types, a repeated call, empty values, lengths, and only then is
// the client entered in an application. A repeated call is refused because it would list the
// client twice. Empty or overlong values are answered first and then lead to a kick.
bool FRooms::OnAuthenticate(FPeer& P, const Hashtable& Params)
{
    JString AppId, Version, UserName, UserId;
    uint8_t ServerType = 0;
    bool LobbyStats = false;
    if (!Need(Params, Param::AppId, AppId) || !Need(Params, Param::AppVersion, Version) ||
        !Optional(Params, Param::UserName, UserName) || !Optional(Params, Param::UserId, UserId) ||
        !Optional(Params, Param::ServerType, ServerType) || !Optional(Params, Param::LobbyStatsOn, LobbyStats))
        return false;
    if (P.App)
    {
        Respond(P, Op::Authenticate, ErrorCode::OPERATION_INVALID, "already authenticated");
        return true;
    }
    if (AppId.empty() || Version.empty())
    {
        Respond(P, Op::Authenticate, ErrorCode::INVALID_AUTHENTICATION,
                "an application identifier and version are needed");
        Kick(P, Reason::AuthenticationFailed, "no application");
        return true;
    }
    std::string TooLong;
    if (AppId.length() > Settings.MaxAppIdBytes)
        TooLong = OverLimit("application identifier", AppId.length(), Settings.MaxAppIdBytes);
    else if (Version.length() > Settings.MaxAppVersionBytes)
        TooLong = OverLimit("application version", Version.length(), Settings.MaxAppVersionBytes);
    else if (UserName.length() > Settings.MaxUserNameBytes)
        TooLong = OverLimit("user name", UserName.length(), Settings.MaxUserNameBytes);
    else if (UserId.length() > Settings.MaxUserNameBytes)
        TooLong = OverLimit("user id", UserId.length(), Settings.MaxUserNameBytes);
    if (!TooLong.empty())
    {
        RefuseOverLimit(P, Op::Authenticate, TooLong);
        Kick(P, Reason::AuthenticationFailed, "authentication refused");
        return true;
    }
    // The first client with this pair of identifier and version creates the application; later
    // ones find it. Clients whose versions differ therefore never meet in a room. P.App keeps the
    // address of this entry, so entries must not move while clients refer to them.
    FApp& App = Apps[{AppId.utf8(), Version.utf8()}];
    Stats.Applications = static_cast<uint32_t>(Apps.size());
    App.Id = AppId.utf8();
    App.Version = Version.utf8();
    // The slot is the index P is about to get in App.Peers. ReleaseApp uses it to remove the
    // client without a search.
    P.AppSlot = App.Peers.size();
    App.Peers.push_back(&P);
    P.App = &App;
    // Set before the log line below, so that Who can already show the name.
    P.UserName = UserName.utf8();
    P.LobbyStats = LobbyStats;
    Log("authenticate " + Who(P) + " for " + Quoted(App.Id) + " " + Quoted(App.Version) +
        (ServerType == 0 ? " (name server, serving as master)" : " (master server)"));
    Hashtable Result;
    Result.put(Param::Cluster, "local");
    Result.put(Param::Region, "local");
    Respond(P, Op::Authenticate, ErrorCode::OK, "", std::move(Result));
    SendEvent(One(P), Ev::AppStats, AppStatsOf(App));
    // An empty list of lobbies asks for all that are known.
    if (P.LobbyStats)
        SendEvent(One(P), Ev::LobbyStats, LobbyStatsOf(App, {}));
    return true;
}

bool FRooms::OnJoinLobby(FPeer& P, const Hashtable& Params)
{
    FLobbyKey Lobby;
    if (!ReadLobby(Params, Lobby))
        return false;
    if (P.Room)
    {
        Respond(P, Op::JoinLobby, ErrorCode::OPERATION_INVALID, "in a room");
        return true;
    }
    // Joining another lobby simply replaces the previous one; there is no need to leave it first.
    P.InLobby = true;
    P.Lobby = Lobby;
    Respond(P, Op::JoinLobby, ErrorCode::OK, "");
    TextArray Names;
    // Closed and full rooms are listed too, since only visibility and lobby are tested.
    for (const auto& [Serial, Room] : P.App->Rooms)
        if (Room->IsVisible && Room->Lobby == Lobby)
            Names.push_back(JString(Room->Name));
    Hashtable List;
    List.put(Param::RoomNames, std::move(Names));
    SendEvent(One(P), Ev::RoomList, std::move(List));
    return true;
}

// The parameters are read straight into a new room, which is discarded if a check below refuses
// the request. The checks form one chain, so the client gets exactly one answer.
bool FRooms::OnCreateRoom(FPeer& P, const Hashtable& Params)
{
    JString Name;
    auto Room = std::make_unique<FRoom>();
    int32_t MaxPlayers = 0;
    if (!Optional(Params, Param::RoomName, Name) || !Optional(Params, Param::IsVisible, Room->IsVisible) ||
        !Optional(Params, Param::IsOpen, Room->IsOpen) || !Optional(Params, Param::MaxPlayers, MaxPlayers) ||
        !Optional(Params, Param::RoomProps, Room->Properties) || !ReadLobby(Params, Room->Lobby))
        return false;
    FApp& App = *P.App;
    if (P.Room)
        Respond(P, Op::CreateRoom, ErrorCode::OPERATION_INVALID, "already in a room");
    else if (MaxPlayers < 0 || MaxPlayers > 255)
        Respond(P, Op::CreateRoom, ErrorCode::INVALID_ARGUMENT, "max players out of range");
    else if (!Name.empty() && App.RoomsByName.contains(Name.utf8()))
        Respond(P, Op::CreateRoom, ErrorCode::ROOM_ALREADY_EXISTS, "a room of that name exists");
    else if (RoomCount >= Settings.MaxRooms)
        Respond(P, Op::CreateRoom, ErrorCode::SERVER_FULL, "too many rooms");
    else if (const std::string TooLarge = CheckRoomProperties(Room->Properties); !TooLarge.empty())
        RefuseOverLimit(P, Op::CreateRoom, TooLarge);
    else
    {
        Room->Serial = App.NextRoomSerial++;
        Room->Name = Name.utf8();
        // A name given by the client is known to be free by now, so the loop only runs for an
        // empty one. With serial 5 it tries "room-5", and if a client has taken that name,
        // "room-6", and so on.
        for (uint64_t N = Room->Serial; Room->Name.empty() || App.RoomsByName.contains(Room->Name); ++N)
            Room->Name = "room-" + std::to_string(N);
        Room->MaxPlayers = MaxPlayers;
        if (MaxPlayers > 0 && MaxPlayers <= 4)
            Room->Actors.reserve(static_cast<std::size_t>(MaxPlayers));
        // The reference stays valid when the unique_ptr is moved into App.Rooms below, because the
        // room itself does not move.
        FRoom& Created = *Room;
        // The creator joins before the room is registered. If the join fails, neither the maps nor
        // RoomCount have to be restored, and the room is freed on return.
        if (!JoinRoom(P, Created, Op::CreateRoom, "created"))
            Respond(P, Op::CreateRoom, ErrorCode::INVALID_ARGUMENT, "the room's answer would not fit in a packet");
        else
        {
            // RoomsByName holds a plain pointer to the room that App.Rooms owns, so the two
            // entries have to be added and removed together.
            App.RoomsByName.emplace(Created.Name, &Created);
            App.Rooms.emplace(Created.Serial, std::move(Room));
            Stats.Rooms = static_cast<uint32_t>(++RoomCount);
        }
    }
    return true;
}

bool FRooms::OnJoinRandomRoom(FPeer& P, const Hashtable& Params)
{
    Hashtable Wanted;
    int32_t MaxPlayers = 0;
    FLobbyKey Lobby;
    if (!Optional(Params, Param::RoomProps, Wanted) || !Optional(Params, Param::MaxPlayers, MaxPlayers) ||
        !ReadLobby(Params, Lobby))
        return false;
    if (P.Room)
    {
        Respond(P, Op::JoinRandomRoom, ErrorCode::OPERATION_INVALID, "already in a room");
        return true;
    }
    // A maximum of 0 accepts rooms of any size; another value must be equal to the room's. Each
    // wanted property must be present with an equal value, so an empty set of wishes matches every
    // open, visible room of the lobby that is not full.
    const auto Matches = [&](const FRoom& Room) {
        if (!Room.IsOpen || !Room.IsVisible || Room.IsFull() || Room.Lobby != Lobby ||
            (MaxPlayers != 0 && Room.MaxPlayers != MaxPlayers))
            return false;
        return std::all_of(Wanted.begin(), Wanted.end(), [&Room](const Hashtable::Entry& E) {
            const Object* Has = Room.Properties.getValue(E.key);
            return Has && *Has == E.value;
        });
    };
    // A room whose answer would not fit in a packet cannot take this player: the next one may.
    for (auto& [Serial, Room] : P.App->Rooms)
        if (Matches(*Room) && JoinRoom(P, *Room, Op::JoinRandomRoom, "joined"))
            return true;
    Respond(P, Op::JoinRandomRoom, ErrorCode::NO_MATCH_FOUND, "No match found");
    return true;
}

// Returns false, with the room and the player as they were, when the answer cannot be sent; the
// caller then answers the client. On success the answer and the event to the others are sent from
// here.
bool FRooms::JoinRoom(FPeer& P, FRoom& Room, uint8_t OpCode, const char* How)
{
    // The answer lists every player of the room, the new one included: it is made, and its size checked,
    // with P in the room, and P taken out again when it is too large.
    P.Room = &Room;
    // The counter moves on only after the join has succeeded. If it stands at 3, the newcomer
    // becomes actor 3 and the next one 4, even when actor 2 has left meanwhile, so a number is not
    // handed out twice in a room.
    P.ActorNr = Room.NextActorNr;
    Room.Actors.push_back(&P);
    const FMessage Answer = Response(OpCode, ErrorCode::OK, "", RoomInfo(P));
    if (!Encodes(Answer))
    {
        // P was added last, so removing the last entry takes out exactly this player.
        Room.Actors.pop_back();
        P.Room = nullptr;
        P.ActorNr = 0;
        // Buffer still holds the result of the Encodes call above, hence its size.
        Log("room " + Quoted(Room.Name) + " cannot take " + Who(P) + ": its answer would take " +
            std::to_string(Buffer.size()) + " bytes, more than a packet's " + std::to_string(MaxSendBytes()));
        return false;
    }
    ++Room.NextActorNr;
    // A player is either in a lobby or in a room, which LobbyStatsOf relies on to count nobody
    // twice. Interest groups do not carry over from an earlier room.
    P.InLobby = false;
    P.Groups.reset();
    ++P.App->PlayersInRooms;
    P.App->RoomListDirty = true;
    Log("join " + Who(P) + " to room " + Quoted(Room.Name) + " as actor " + std::to_string(P.ActorNr) + " (" + How +
        ")");

    Int32Array Nrs;
    for (const FPeer* Each : Room.Actors)
        Nrs.push_back(Each->ActorNr);
    Hashtable Joined;
    Joined.put(Param::ActorNr, static_cast<int32_t>(P.ActorNr));
    Joined.put(Param::UserName, JString(P.UserName));
    Joined.put(Param::ActorNrs, std::move(Nrs));
    SendEvent(OthersIn(Room, P), Ev::PlayerJoined, std::move(Joined));
    // SendToAll encodes the answer again, because sending the event to the others has overwritten
    // Buffer.
    SendToAll(Answer, One(P), true, 0);
    return true;
}

// Safe to call for a client that is in no room. While P.Room is set P.App must be too, so this has
// to run before ReleaseApp.
void FRooms::LeaveRoom(FPeer& P, const char* Why)
{
    FRoom* Room = P.Room;
    if (!Room)
        return;
    FApp& App = *P.App;
    std::erase(Room->Actors, &P);
    P.Room = nullptr;
    --App.PlayersInRooms;
    App.RoomListDirty = true;
    Log("leave " + Who(P) + " from room " + Quoted(Room->Name) + " as actor " + std::to_string(P.ActorNr) + " (" + Why +
        ")");
    // Kept for the event below, since P's own number is cleared here.
    const int Nr = P.ActorNr;
    P.ActorNr = 0;
    if (Room->Actors.empty())
    {
        Log("remove room " + Quoted(Room->Name));
        // The name entry goes first: erasing from App.Rooms destroys the room, and with it the
        // name used as the key. Room must not be used after that.
        App.RoomsByName.erase(Room->Name);
        App.Rooms.erase(Room->Serial);
        Stats.Rooms = static_cast<uint32_t>(--RoomCount);
        return;
    }
    Hashtable Left;
    Left.put(Param::ActorNr, static_cast<int32_t>(Nr));
    Left.put(Param::IsInactive, false);
    // P is already out of Actors, so this names the master among those who remain, which may be a
    // new one.
    Left.put(Param::MasterActor, static_cast<int32_t>(Room->MasterActorNr()));
    SendEvent(Room->Actors, Ev::PlayerLeft, std::move(Left));
}

// Describes the room as P sees it after joining; P.Room must be set. The lists of numbers and
// names run in parallel: the entry at one index in both belongs to the same player.
Hashtable FRooms::RoomInfo(const FPeer& P) const
{
    const FRoom& Room = *P.Room;
    Int32Array Nrs;
    TextArray Names;
    for (const FPeer* Each : Room.Actors)
    {
        Nrs.push_back(Each->ActorNr);
        Names.push_back(JString(Each->UserName));
    }
    Hashtable Info;
    Info.put(Param::RoomName, JString(Room.Name));
    Info.put(Param::ActorNr, static_cast<int32_t>(P.ActorNr));
    Info.put(Param::ActorNrs, std::move(Nrs));
    Info.put(Param::ActorNames, std::move(Names));
    Info.put(Param::MasterActor, static_cast<int32_t>(Room.MasterActorNr()));
    Info.put(Param::RoomProps, Room.Properties);
    Info.put(Param::MaxPlayers, static_cast<int32_t>(Room.MaxPlayers));
    Info.put(Param::IsOpen, Room.IsOpen);
    Info.put(Param::IsVisible, Room.IsVisible);
    return Info;
}

// The way for events that were fully decoded. The value is encoded again, and as no carrier is
// passed, Relay copies it into a new packet before Encoded goes out of scope.
bool FRooms::OnRaiseEvent(FPeer& P, const Hashtable& Params, bool Reliable, uint8_t Channel)
{
    FEventTarget Target;
    if (!Need(Params, Param::EventCode, Target.Code) || !Optional(Params, Param::Receivers, Target.Receivers) ||
        !Optional(Params, Param::InterestGroup, Target.Group) || !Optional(Params, Param::TargetActors, Target.Actors))
        return false;
    // An event without data is relayed with a null value, so receivers always find one.
    static const Object Null;
    const Object* Data = Params.getValue(Key(Param::EventData));
    std::vector<uint8_t> Encoded;
    if (!RealtimeWire::EncodeValue(Data ? *Data : Null, Encoded))
        return false;
    return Relay(P, Target, RealtimeWire::FSpan{Encoded.data(), Encoded.size()}, Reliable, Channel);
}

// Reads the target fields from the received bytes and hands over the value as a span into the
// packet. As in the decoded form, an absent field keeps its default and a field of the wrong type
// makes the request malformed.
bool FRooms::OnRaiseEvent(FPeer& P, const RealtimeWire::FMessageView& View, ENetPacket& Packet, uint8_t Channel)
{
    FEventTarget Target;
    const RealtimeWire::FSpan* Field = View.Find(Param::EventCode);
    if (!Field || !RealtimeWire::ReadValue(*Field, Target.Code))
        return false;
    if ((Field = View.Find(Param::Receivers)) && !RealtimeWire::ReadValue(*Field, Target.Receivers))
        return false;
    if ((Field = View.Find(Param::InterestGroup)) && !RealtimeWire::ReadValue(*Field, Target.Group))
        return false;
    if ((Field = View.Find(Param::TargetActors)) && !RealtimeWire::ReadValue(*Field, Target.Actors))
        return false;
    // The encoded null value is made once and lives on, so the span to it stays valid for each
    // event without data.
    static const std::vector<uint8_t> NullValue = [] {
        std::vector<uint8_t> Bytes;
        RealtimeWire::EncodeValue(Object(), Bytes);
        return Bytes;
    }();
    const RealtimeWire::FSpan* Data = View.Find(Param::EventData);
    const bool Reliable = (Packet.flags & ENET_PACKET_FLAG_RELIABLE) != 0;
    return Relay(P, Target, Data ? *Data : RealtimeWire::FSpan{NullValue.data(), NullValue.size()}, Reliable, Channel,
                 &Packet);
}

// Chooses the receivers, puts a header naming the sender before the value and queues one packet
// for all of them. Data must lie outside the carrier or be a span within it. Target must hold its
// own copies, because the header may overwrite the request's fields. False is returned only before
// anything has been changed.
bool FRooms::Relay(FPeer& P, const FEventTarget& Target, const RealtimeWire::FSpan& Data, bool Reliable,
                   uint8_t Channel, ENetPacket* Carrier)
{
    if (Target.Receivers > ReceiverGroup::MASTER_CLIENT)
        return false;
    // An event may cross a leave on the way; it then has nobody to go to.
    if (!P.Room)
        return true;
    const FRoom& Room = *P.Room;
    RelayTo.clear();
    for (FPeer* Each : Room.Actors)
    {
        bool Wanted;
        // A list of actors takes precedence over the receiver group, and may include the sender.
        // Without one, the last case sends to everybody but the sender.
        if (!Target.Actors.empty())
            Wanted = std::find(Target.Actors.begin(), Target.Actors.end(), Each->ActorNr) != Target.Actors.end();
        else if (Target.Receivers == ReceiverGroup::ALL)
            Wanted = true;
        else if (Target.Receivers == ReceiverGroup::MASTER_CLIENT)
            Wanted = Each->ActorNr == Room.MasterActorNr();
        else
            Wanted = Each != &P;
        // The interest group narrows the choice further: a named actor or the master still misses
        // the event without having joined the group. Group 0 filters nothing.
        if (Wanted && Target.Group != 0)
            Wanted = Each->Groups.test(Target.Group);
        if (Wanted && !Each->Closing)
            RelayTo.push_back(Each);
    }
    // Counts events accepted for relaying, also those that turn out to have no receiver.
    ++Stats.EventsRelayed;
    if (RelayTo.empty())
        return true;
    // The received value is passed on as it came; the sender is stamped here, so a client cannot pose as
    // another.
    const std::size_t Size = RealtimeWire::GameEventHeaderSize + Data.Size;
    if (Size > MaxSendBytes())
    {
        ReportNotSent("event " + std::to_string(Target.Code) + " of " + Who(P) + " takes " + std::to_string(Size) +
                      " bytes, more than a packet's " + std::to_string(MaxSendBytes()) + ": not relayed");
        return true;
    }
    // The value must start at least a header's length into the packet, or there is no room to
    // write the header before it. The shared null value lies outside the carrier and fails the
    // test too. In both cases a new packet is made.
    const bool InPlace = Carrier && Data.Data >= Carrier->data + RealtimeWire::GameEventHeaderSize &&
                         Data.Data + Data.Size <= Carrier->data + Carrier->dataLength;
    ENetPacket* Packet = Carrier;
    if (InPlace)
    {
        // As a raw relay would: the received packet goes on, its data now starting with the event's header,
        // written over the request's bytes just before the value, with the same reliability. Its bytes,
        // allocated by ENet, are freed with it.
        Packet->userData = Packet->data;
        // The flag keeps ENet from freeing data itself, which would fail once it points into the
        // middle of the block. The callback frees the block from its start, kept in userData.
        Packet->flags |= ENET_PACKET_FLAG_NO_ALLOCATE;
        Packet->freeCallback = [](ENetPacket* Freed) { enet_free(Freed->userData); };
        // With a header of H bytes and a value of S bytes at offset V, data now starts at V - H
        // and is H + S long. The value does not move.
        Packet->data = const_cast<uint8_t*>(Data.Data) - RealtimeWire::GameEventHeaderSize;
        Packet->dataLength = Size;
    }
    else
    {
        // Without source data ENet only allocates the bytes; the value is copied in below and the
        // header written after that.
        Packet = enet_packet_create(nullptr, Size, Reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (!Packet)
        {
            ReportNoPacket(Size);
            return true;
        }
        std::memcpy(Packet->data + RealtimeWire::GameEventHeaderSize, Data.Data, Data.Size);
    }
    RealtimeWire::WriteGameEventHeader(Target.Code, P.ActorNr, Packet->data);
    SendPacket(Packet, RelayTo, Channel);
    // The carrier is freed by whoever received it.
    if (!InPlace && Packet->referenceCount == 0)
        enet_packet_destroy(Packet);
    return true;
}

// A successful change is not answered; the other players are told of it by an event that leaves
// out the sender.
bool FRooms::OnSetRoomProperties(FPeer& P, const Hashtable& Params)
{
    Hashtable Changes;
    bool IsOpen = false, IsVisible = false;
    if (!Optional(Params, Param::RoomProps, Changes) || !Optional(Params, Param::IsOpen, IsOpen) ||
        !Optional(Params, Param::IsVisible, IsVisible))
        return false;
    if (!P.Room)
    {
        Respond(P, Op::SetRoomProperties, ErrorCode::OPERATION_INVALID, "not in a room");
        return true;
    }
    FRoom& Room = *P.Room;
    if (!Changes.empty())
    {
        // The changes are tried on a copy first. When the result is over a limit the request is
        // refused as a whole, with the open and visible flags untouched as well.
        Hashtable After = Room.Properties;
        RealtimeWire::ApplyPropertyChanges(After, Changes);
        if (const std::string TooLarge = CheckRoomProperties(After); !TooLarge.empty())
        {
            RefuseOverLimit(P, Op::SetRoomProperties, TooLarge);
            return true;
        }
    }
    Hashtable Changed;
    // The key is looked up because false alone could mean either that the client sent false or
    // that it sent nothing.
    if (Params.contains(Key(Param::IsOpen)))
    {
        Room.IsOpen = IsOpen;
        Changed.put(Param::IsOpen, IsOpen);
    }
    if (Params.contains(Key(Param::IsVisible)))
    {
        Room.IsVisible = IsVisible;
        Changed.put(Param::IsVisible, IsVisible);
        // Visibility decides whether lobbies list the room. Being open does not, so that change
        // alone sends no new list.
        P.App->RoomListDirty = true;
    }
    RealtimeWire::ApplyPropertyChanges(Room.Properties, Changes);
    // Changes is moved away here, so it has to be applied to the room first. The event carries the
    // changes, not the full set of properties.
    Changed.put(Param::RoomProps, std::move(Changes));
    SendEvent(OthersIn(Room, P), Ev::RoomProperties, std::move(Changed));
    return true;
}

// A successful change is not answered. The groups live in P and take effect with the next relayed
// event.
bool FRooms::OnChangeGroups(FPeer& P, const Hashtable& Params)
{
    Int32Array Leave, Join;
    if (!Optional(Params, Param::GroupsToLeave, Leave) || !Optional(Params, Param::GroupsToJoin, Join))
        return false;
    // An absent list and an empty one look alike once read, but the first changes nothing and the
    // second means every group.
    const bool HasLeave = Params.contains(Key(Param::GroupsToLeave));
    const bool HasJoin = Params.contains(Key(Param::GroupsToJoin));
    if (!IsGroupList(Leave) || !IsGroupList(Join))
        Respond(P, Op::ChangeGroups, ErrorCode::INVALID_ARGUMENT, "interest groups are 1 to 255");
    else if (!P.Room)
        Respond(P, Op::ChangeGroups, ErrorCode::OPERATION_INVALID, "not in a room");
    else
    {
        // Leaving first, then joining; an empty list means every group.
        if (HasLeave && Leave.empty())
            P.Groups.reset();
        // IsGroupList has checked the range, so the numbers can be used as bit positions. Leaving
        // an empty list and joining 3 ends with group 3 alone.
        for (int32_t G : Leave)
            P.Groups.reset(static_cast<std::size_t>(G));
        // Bit 0 is cleared again because 0 is no group that can be joined.
        if (HasJoin && Join.empty())
            P.Groups.set().reset(0);
        for (int32_t G : Join)
            P.Groups.set(static_cast<std::size_t>(G));
    }
    return true;
}

bool FRooms::OnLobbyStats(FPeer& P, const Hashtable& Params)
{
    // Names and types form pairs by position, so lists of different lengths are malformed. With
    // both empty or absent, the answer covers all known lobbies.
    TextArray Names;
    Int32Array Types;
    if (!Optional(Params, Param::LobbyNames, Names) || !Optional(Params, Param::LobbyTypes, Types) ||
        Names.size() != Types.size())
        return false;
    std::vector<FLobbyKey> Lobbies;
    for (std::size_t I = 0; I < Names.size(); ++I)
        Lobbies.push_back(FLobbyKey{Names[I].utf8(), static_cast<uint8_t>(Types[I])});
    Respond(P, Op::LobbyStats, ErrorCode::OK, "", LobbyStatsOf(*P.App, Lobbies));
    return true;
}

// Peers counts those waiting in the lobby together with the players in its rooms: 3 waiting and
// two rooms of 2 give 7 peers and 2 rooms. Hidden rooms count too. The four result lists run in
// parallel.
Hashtable FRooms::LobbyStatsOf(const FApp& App, const std::vector<FLobbyKey>& Asked) const
{
    struct FCounts
    {
        int32_t Peers = 0;
        int32_t Rooms = 0;
    };
    std::map<FLobbyKey, FCounts> Counts;
    // Creates the entry of the default lobby, so that it is reported even when it is empty.
    Counts[FLobbyKey()];
    for (const FPeer* Each : App.Peers)
        if (Each->InLobby)
            ++Counts[Each->Lobby].Peers;
    for (const auto& [Serial, Room] : App.Rooms)
    {
        FCounts& C = Counts[Room->Lobby];
        ++C.Rooms;
        C.Peers += static_cast<int32_t>(Room->Actors.size());
    }
    TextArray Names;
    Int32Array Types, PeerCounts, RoomCounts;
    const auto Add = [&](const FLobbyKey& Lobby, const FCounts& C) {
        Names.push_back(JString(Lobby.Name));
        Types.push_back(Lobby.Type);
        PeerCounts.push_back(C.Peers);
        RoomCounts.push_back(C.Rooms);
    };
    if (Asked.empty())
        for (const auto& [Lobby, C] : Counts)
            Add(Lobby, C);
    // Answers follow the order of the question, and a lobby nobody uses gets zeros, so the client
    // can match them by position.
    for (const FLobbyKey& Lobby : Asked)
    {
        const auto It = Counts.find(Lobby);
        Add(Lobby, It == Counts.end() ? FCounts() : It->second);
    }
    Hashtable Out;
    Out.put(Param::LobbyNames, std::move(Names));
    Out.put(Param::LobbyTypes, std::move(Types));
    Out.put(Param::LobbyPeers, std::move(PeerCounts));
    Out.put(Param::LobbyRooms, std::move(RoomCounts));
    return Out;
}

// Players online are all authenticated clients, in a room or not, so they include the players in
// rooms.
Hashtable FRooms::AppStatsOf(const FApp& App) const
{
    Hashtable Out;
    Out.put(Param::RoomsRunning, static_cast<int32_t>(App.Rooms.size()));
    Out.put(Param::PlayersInRooms, static_cast<int32_t>(App.PlayersInRooms));
    Out.put(Param::PlayersOnline, static_cast<int32_t>(App.Peers.size()));
    return Out;
}

// Each application gets its own figures. The lobby counts walk its clients and rooms, so they are
// made only when some client asked for them when authenticating.
void FRooms::PushStatistics()
{
    for (const auto& [AppKey, App] : Apps)
    {
        SendEvent(App.Peers, Ev::AppStats, AppStatsOf(App));
        std::vector<FPeer*> Wanting;
        std::copy_if(App.Peers.begin(), App.Peers.end(), std::back_inserter(Wanting),
                     [](const FPeer* P) { return P->LobbyStats; });
        if (!Wanting.empty())
            SendEvent(Wanting, Ev::LobbyStats, LobbyStatsOf(App, {}));
    }
}

void FRooms::PushRoomLists()
{
    for (auto& [AppKey, App] : Apps)
    {
        if (!App.RoomListDirty)
            continue;
        // Several changes between two calls lead to one new list. Clients get the list as a whole,
        // not the difference.
        App.RoomListDirty = false;
        // Grouped by lobby, so that a list is built and encoded once for all its listeners. An
        // empty list is sent too, which is how they learn that the last room has gone.
        std::map<FLobbyKey, std::vector<FPeer*>> Listeners;
        for (FPeer* P : App.Peers)
            if (P->InLobby)
                Listeners[P->Lobby].push_back(P);
        for (const auto& [Lobby, To] : Listeners)
        {
            // The list is cut where it would no longer fit in one packet.
            TextArray Names;
            // An estimate that starts at 64 and adds 4 bytes and the name for each room. With a
            // limit of 1000 and names of 16 bytes, 46 rooms fit: they make 984, and one more would
            // make 1004.
            std::size_t Bytes = 64;
            for (const auto& [Serial, Room] : App.Rooms)
            {
                if (!Room->IsVisible || Room->Lobby != Lobby)
                    continue;
                Bytes += 4 + Room->Name.size();
                if (Bytes > Settings.MaxPacketSize)
                    break;
                Names.push_back(JString(Room->Name));
            }
            Hashtable List;
            List.put(Param::RoomNames, std::move(Names));
            SendEvent(To, Ev::RoomList, std::move(List));
        }
    }
}

// Only builds the message. JoinRoom needs it apart from Respond, to test the size before the join
// is final.
RealtimeWire::FMessage FRooms::Response(uint8_t OpCode, int ReturnCode, const char* Message, Hashtable Params)
{
    FMessage Answer;
    Answer.Kind = RealtimeWire::EKind::Response;
    Answer.Code = OpCode;
    Answer.ReturnCode = ReturnCode;
    Answer.DebugMessage = JString(Message);
    Answer.Params = std::move(Params);
    return Answer;
}

// Sends exactly one answer, reliably on channel 0. Events from SendEvent take the same channel, so
// a client receives both in the order they were sent.
void FRooms::Respond(FPeer& P, uint8_t OpCode, int ReturnCode, const char* Message, Hashtable Params)
{
    FMessage Answer = Response(OpCode, ReturnCode, Message, std::move(Params));
    if (!Encodes(Answer))
    {
        // The request is still answered: with an error in place of what does not fit.
        ReportNotSent("answer " + std::to_string(OpCode) + " to " + Who(P) + " would take " +
                      std::to_string(Buffer.size()) + " bytes, more than a packet's " + std::to_string(MaxSendBytes()) +
                      ": answered with an error");
        // The replacement carries no parameters, so its size does not depend on the room or on the
        // request.
        Answer = Response(OpCode, ErrorCode::INTERNAL_SERVER_ERROR, "the answer does not fit in a packet");
    }
    SendToAll(Answer, One(P), true, 0);
}

template<class Range>
void FRooms::SendEvent(const Range& To, uint8_t Code, Hashtable Params)
{
    FMessage Event;
    Event.Kind = RealtimeWire::EKind::Event;
    Event.Code = Code;
    Event.Params = std::move(Params);
    SendToAll(Event, To, true, 0);
}

// Returns a separate list, in the order of the room's actors.
std::vector<FPeer*> FRooms::OthersIn(const FRoom& Room, const FPeer& P)
{
    std::vector<FPeer*> Others;
    std::copy_if(Room.Actors.begin(), Room.Actors.end(), std::back_inserter(Others),
                 [&P](FPeer* E) { return E != &P; });
    return Others;
}

// The smaller of the host's own limit and the receive limit for the default packet size. A server
// set up for larger packets therefore still does not send beyond the latter.
std::size_t FRooms::MaxSendBytes() const
{
    return std::min<std::size_t>(Host->maximumPacketSize,
                                 RealtimeWire::ReceiveLimit(RealtimeWire::DefaultMaxPacketSize));
}

// Leaves the encoded bytes in Buffer, where SendToAll and the log messages pick them up. The next
// call overwrites them, so they have to be used at once.
bool FRooms::Encodes(const FMessage& Message)
{
    return RealtimeWire::Encode(Message, Buffer) && Buffer.size() <= MaxSendBytes();
}

// Encodes once for all receivers. A message that is too large is reported and reaches none of
// them.
template<class Range>
void FRooms::SendToAll(const FMessage& Message, const Range& To, bool Reliable, uint8_t Channel)
{
    if (To.empty())
        return;
    if (!Encodes(Message))
        return ReportNotSent("message " + std::to_string(Message.Code) + " of kind " +
                             std::to_string(static_cast<int>(Message.Kind)) + " (" + std::to_string(Buffer.size()) +
                             " bytes) does not fit in a packet: not sent");
    // ENet copies the bytes here, so Buffer is free for the next message while this one is still
    // queued.
    ENetPacket* Packet = enet_packet_create(Buffer.data(), Buffer.size(), Reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!Packet)
        return ReportNoPacket(Buffer.size());
    SendPacket(Packet, To, Channel);
    // Nobody took the packet, because all receivers were closing or their sends failed.
    if (Packet->referenceCount == 0)
        enet_packet_destroy(Packet);
}

// Queuing raises the packet's reference count, which callers test afterwards to see whether they
// still have to free it. A failed send is reported and the remaining receivers still get theirs.
template<class Range>
void FRooms::SendPacket(ENetPacket* Packet, const Range& To, uint8_t Channel)
{
    // ENet frees a packet once every peer it was queued for has sent it; one queued for nobody stays the
    // caller's.
    for (FPeer* P : To)
        if (!P->Closing && enet_peer_send(P->Peer, Channel, Packet) < 0)
            ReportNotSent("cannot send " + std::to_string(Packet->dataLength) + " bytes to " + Who(*P));
}

void FRooms::ReportNoPacket(std::size_t Size)
{
    ReportNotSent("cannot allocate a packet of " + std::to_string(Size) + " bytes: message not sent");
}

// The common end of all failed sends, so that the counter and the log agree.
void FRooms::ReportNotSent(const std::string& Why)
{
    ++Stats.SendsFailed;
    Log(Why);
}

// For requests that are well formed but too large. They get an answer and are not counted as
// malformed, so repeating them does not lead to a kick by itself.
void FRooms::RefuseOverLimit(FPeer& P, uint8_t OpCode, const std::string& What)
{
    ++Stats.RequestsOverLimit;
    Log("refuse request " + std::to_string(OpCode) + " of " + Who(P) + ": " + What);
    Respond(P, OpCode, ErrorCode::INVALID_ARGUMENT, What.c_str());
}

// Returns an empty text when the properties are within both limits, and otherwise the reason for
// refusing them. The number of keys is tested first, as that needs no encoding.
std::string FRooms::CheckRoomProperties(const Hashtable& Properties) const
{
    if (Properties.getSize() > Settings.MaxRoomPropertyKeys)
        return OverLimit("room properties", Properties.getSize(), Settings.MaxRoomPropertyKeys, "keys");
    // The byte limit applies to the encoded form, so the properties are encoded as the parameters
    // of an otherwise empty event, and 2 bytes are taken off the result.
    FMessage Sized;
    Sized.Kind = RealtimeWire::EKind::Event;
    Sized.Params = Properties;
    std::vector<uint8_t> Bytes;
    if (!RealtimeWire::Encode(Sized, Bytes) || Bytes.size() - 2 > Settings.MaxRoomPropertyBytes)
        return OverLimit("room properties", Bytes.size() - 2, Settings.MaxRoomPropertyBytes);
    return {};
}

// Removes the client without shifting the others: the last one takes its place. From A, B, C,
// releasing A in slot 0 gives C, B, and C's slot becomes 0. If P is the last one itself, it is
// written over itself and then removed.
void FRooms::ReleaseApp(FPeer& P)
{
    FApp* App = P.App;
    if (!App)
        return;
    P.App = nullptr;
    FPeer* Last = App->Peers.back();
    App->Peers[P.AppSlot] = Last;
    Last->AppSlot = P.AppSlot;
    App->Peers.pop_back();
    // Rooms always hold a player, so an application without clients has no rooms either.
    if (App->Peers.empty() && App->Rooms.empty())
    {
        Apps.erase({App->Id, App->Version});
        Stats.Applications = static_cast<uint32_t>(Apps.size());
    }
}

// Takes the clients out of their rooms, tells them of the shutdown and waits briefly for their
// acknowledgements. Clients that do not answer in time stay in Peers until the destructor.
void FRooms::Shutdown()
{
    for (auto& P : Peers)
    {
        if (!P)
            continue;
        LeaveRoom(*P, "server shutdown");
        // Unlike the later variant in Kick, this drops what is still queued for the client.
        enet_peer_disconnect(P->Peer, Reason::ServerShutdown);
    }
    enet_host_flush(Host);
    // Give the clients a moment to acknowledge, so that they learn of it at once rather than by timeout.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    ENetEvent Event;
    // Ends as soon as the last client has acknowledged, or after 200 ms. Each pass waits at most
    // 10 ms, so the deadline is overrun by little.
    while (PeerCount > 0 && std::chrono::steady_clock::now() < Deadline)
    {
        if (enet_host_service(Host, &Event, 10) <= 0)
            continue;
        // Handled here instead of in OnDisconnect, as the rooms have been left already. The reset
        // destroys P, so it comes last.
        if (Event.type == ENET_EVENT_TYPE_DISCONNECT && Event.peer->data)
        {
            auto* P = static_cast<FPeer*>(Event.peer->data);
            ReleaseApp(*P);
            P->Peer->data = nullptr;
            --Stats.PeersConnected;
            --PeerCount;
            Peers[SlotOf(P->Peer)].reset();
        }
        else if (Event.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(Event.packet);
    }
}
} // namespace RealtimeServer
