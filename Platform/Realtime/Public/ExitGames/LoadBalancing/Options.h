#pragma once

#include "ExitGames/Common/Values.h"

#include <cstdint>
#include <vector>

namespace ExitGames::LoadBalancing
{
namespace ServerType
{
constexpr uint8_t NAME_SERVER = 0;
constexpr uint8_t MASTER_SERVER = 1;
} // namespace ServerType

namespace ConnectionProtocol
{
constexpr uint8_t UDP = 0; // the only protocol of this kit
} // namespace ConnectionProtocol

namespace RegionSelectionMode
{
constexpr uint8_t DEFAULT = 0; // one server: no region choice
} // namespace RegionSelectionMode

namespace MatchmakingMode
{
constexpr uint8_t FILL_ROOM = 0; // the oldest matching room with a free place
} // namespace MatchmakingMode

namespace LobbyType
{
constexpr uint8_t DEFAULT = 0;
constexpr uint8_t SQL_LOBBY = 2; // accepted as a lobby type; SQL filters are not supported
} // namespace LobbyType

namespace ReceiverGroup
{
constexpr uint8_t OTHERS = 0;
constexpr uint8_t ALL = 1; // the sender too
constexpr uint8_t MASTER_CLIENT = 2;
} // namespace ReceiverGroup

namespace EventCache
{
constexpr uint8_t DO_NOT_CACHE = 0; // the only mode of this kit
} // namespace EventCache

// Forwarding flags for web hooks. Accepted where the operations take them; the local server has no web hooks.
struct WebFlags
{
    uint8_t flags = 0;
};

// No custom authentication: the server accepts every client of an application.
struct AuthenticationValues
{
    Common::JString userID;
};

struct RoomOptions
{
    bool isVisible = true;
    bool isOpen = true;
    uint8_t maxPlayers = 0; // 0: the server's limit
    Common::Hashtable customRoomProperties;
    std::vector<Common::Key> propsListedInLobby; // accepted; the lobby here lists room names only
    Common::JString lobbyName;
    uint8_t lobbyType = LobbyType::DEFAULT;
};

struct RaiseEventOptions
{
    uint8_t channelID = 0;
    uint8_t eventCaching = EventCache::DO_NOT_CACHE;
    std::vector<int32_t> targetPlayers; // when not empty: only these actors, instead of the receiver group
    uint8_t receiverGroup = ReceiverGroup::OTHERS;
    uint8_t interestGroup = 0; // 0: every player; otherwise the players subscribed to the group
    WebFlags webFlags;
    int32_t cacheSliceIndex = 0;
};

struct LobbyStatsRequest
{
    Common::JString name;
    uint8_t type = LobbyType::DEFAULT;
};

struct LobbyStatsResponse
{
    Common::JString name;
    uint8_t type = LobbyType::DEFAULT;
    int32_t peerCount = 0; // players in the lobby and in its rooms
    int32_t roomCount = 0;

    Common::JString toString() const;
};
} // namespace ExitGames::LoadBalancing
