#pragma once

#include "ExitGames/Common/Values.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Packet format shared by the client kit and the realtime server. One packet is one message:
//   byte kind, byte code, then by kind
//   Request:   params table
//   Response:  int32 return code, text debug message, params table
//   Event:     params table                (server-made events: joins, leaves, statistics)
//   GameEvent: int32 sender actor, value   (an event raised by a player, as relayed by the server)
// Integers are little-endian. A value is a type tag (EValueType) and its payload; a table is a u16 entry
// count and key/value pairs whose keys are byte, int32 or text. Texts are a u32 byte length and valid UTF-8;
// arrays a u32 element count. The decoder checks every tag, length and nesting level against the bytes at
// hand, and the encoder refuses what the decoder would refuse.
// Nesting: the params table is at level 0 and a table value one level below the table that holds it; a game
// event's value stands where it stood in the request that raised it (in the params), so a table there is at
// level 1. No table lies deeper than MaxNestingDepth.
namespace RealtimeWire
{
using ExitGames::Common::Hashtable;
using ExitGames::Common::JString;
using ExitGames::Common::Object;

enum class EKind : uint8_t
{
    Request = 1,
    Response = 2,
    Event = 3,
    GameEvent = 4,
};

struct FMessage
{
    EKind Kind = EKind::Request;
    uint8_t Code = 0;
    int32_t ReturnCode = 0; // Response
    JString DebugMessage;   // Response
    int32_t Sender = 0;     // GameEvent
    Hashtable Params;       // Request, Response, Event
    Object Data;            // GameEvent
};

enum class EDecodeError : uint8_t
{
    None,
    Truncated,
    UnknownKind,
    UnknownTypeTag,
    BadKeyType,
    BadLength,
    BadText,
    TooDeep,
    DuplicateKey,
    TrailingBytes,
};

constexpr int MaxNestingDepth = 8;

// False when the message cannot be put in the format: a table of more than 65535 entries, tables nested
// deeper than MaxNestingDepth, or a text that is not valid UTF-8.
bool Encode(const FMessage& Message, std::vector<uint8_t>& Out);
EDecodeError Decode(const uint8_t* Data, std::size_t Size, FMessage& Out);
const char* Describe(EDecodeError Error);
// A run of checked packet bytes: one key or value, its type tag included.
struct FSpan
{
    const uint8_t* Data = nullptr;
    std::size_t Size = 0;
};

// A game event is this header (kind, event code, the sender's actor number) and then a value's bytes: the
// server relays the event data of a raise-event request as it came, behind the header it writes.
constexpr std::size_t GameEventHeaderSize = 6;
void WriteGameEventHeader(uint8_t Code, int32_t Sender, uint8_t* Out);
// One value's bytes (type tag and payload) as they stand in the params; false as Encode.
bool EncodeValue(const Object& Value, std::vector<uint8_t>& Out);

// A message checked in place by Validate: what Decode would refuse is refused with the same reason, but
// no value is built. Lists where the top-level entries lie in the checked bytes.
struct FMessageView
{
    static constexpr std::size_t MaxEntries = 16;

    EKind Kind = EKind::Request;
    uint8_t Code = 0;
    // The top-level table's entries (Request, Response, Event) in packet order; when the table has more
    // than MaxEntries, only the first MaxEntries are listed and Complete is false.
    std::size_t EntryCount = 0;
    bool Complete = true;
    FSpan Keys[MaxEntries];
    FSpan Values[MaxEntries];
    FSpan Data; // GameEvent

    // The value under byte key K among the listed entries; null when there is none.
    const FSpan* Find(uint8_t K) const;
};

EDecodeError Validate(const uint8_t* Data, std::size_t Size, FMessageView& Out);
// Reads of one checked value; false (Out untouched) when it has another type.
bool ReadValue(const FSpan& Value, uint8_t& Out);
bool ReadValue(const FSpan& Value, ExitGames::Common::Int32Array& Out);

// Room property changes: adds or replaces each entry; a null value removes its key.
void ApplyPropertyChanges(Hashtable& Properties, const Hashtable& Changes);
bool IsValidUtf8(const char* Data, std::size_t Size);
// The length of the valid UTF-8 character at the start of Data, its code point in CodePoint; 0 when the
// bytes there are not one (overlong forms, surrogates and values above U+10FFFF are not).
std::size_t Utf8Char(const char* Data, std::size_t Size, uint32_t& CodePoint);

// Operation codes of requests and their responses.
namespace Op
{
constexpr uint8_t Authenticate = 1;
constexpr uint8_t JoinLobby = 2;
constexpr uint8_t CreateRoom = 3;
constexpr uint8_t JoinRandomRoom = 4;
constexpr uint8_t LeaveRoom = 5;
constexpr uint8_t RaiseEvent = 6;
constexpr uint8_t SetRoomProperties = 7;
constexpr uint8_t ChangeGroups = 8;
constexpr uint8_t LobbyStats = 9;
constexpr uint8_t LeaveLobby = 10;
} // namespace Op

// Codes of server-made events.
namespace Ev
{
constexpr uint8_t PlayerJoined = 1;
constexpr uint8_t PlayerLeft = 2;
constexpr uint8_t AppStats = 3;
constexpr uint8_t LobbyStats = 4;
constexpr uint8_t RoomList = 5;
constexpr uint8_t RoomProperties = 6;
} // namespace Ev

// Byte keys of the params tables.
namespace Param
{
constexpr uint8_t AppId = 1;
constexpr uint8_t AppVersion = 2;
constexpr uint8_t UserName = 3;
constexpr uint8_t ServerType = 4;
constexpr uint8_t LobbyStatsOn = 5;
constexpr uint8_t UserId = 6;
constexpr uint8_t Cluster = 7;
constexpr uint8_t Region = 8;
constexpr uint8_t RoomName = 10;
constexpr uint8_t IsVisible = 11;
constexpr uint8_t IsOpen = 12;
constexpr uint8_t MaxPlayers = 13;
constexpr uint8_t RoomProps = 14;
constexpr uint8_t LobbyName = 16;
constexpr uint8_t LobbyType = 17;
constexpr uint8_t ActorNr = 21;
constexpr uint8_t ActorNrs = 22;
constexpr uint8_t ActorNames = 23;
constexpr uint8_t MasterActor = 24;
constexpr uint8_t IsInactive = 25;
constexpr uint8_t EventCode = 30;
constexpr uint8_t EventData = 31;
constexpr uint8_t Receivers = 32;
constexpr uint8_t InterestGroup = 33;
constexpr uint8_t TargetActors = 34;
constexpr uint8_t GroupsToLeave = 40;
constexpr uint8_t GroupsToJoin = 41;
constexpr uint8_t RoomsRunning = 50;
constexpr uint8_t PlayersInRooms = 51;
constexpr uint8_t PlayersOnline = 52;
constexpr uint8_t LobbyNames = 53;
constexpr uint8_t LobbyTypes = 54;
constexpr uint8_t LobbyPeers = 55;
constexpr uint8_t LobbyRooms = 56;
constexpr uint8_t RoomNames = 57;
} // namespace Param

// Reasons carried by disconnect commands.
namespace DisconnectReason
{
constexpr uint32_t Timeout = 0; // never sent: what ENet reports for a peer that timed out
constexpr uint32_t Malformed = 1;
constexpr uint32_t ServerShutdown = 2;
constexpr uint32_t AuthenticationFailed = 4;
constexpr uint32_t ClientDisconnect = 5; // sent by clients
} // namespace DisconnectReason

constexpr uint16_t DefaultPort = 5055;
constexpr std::size_t DefaultMaxPacketSize = 16 * 1024;
} // namespace RealtimeWire
