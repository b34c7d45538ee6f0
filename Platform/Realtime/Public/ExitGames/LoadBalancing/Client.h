#pragma once

#include "ExitGames/Common/Values.h"
#include "ExitGames/LoadBalancing/ErrorCode.h"
#include "ExitGames/LoadBalancing/Listener.h"
#include "ExitGames/LoadBalancing/MutableRoom.h"
#include "ExitGames/LoadBalancing/Options.h"
#include "ExitGames/LoadBalancing/PeerStates.h"
#include "ExitGames/LoadBalancing/Player.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct _ENetEvent;

namespace ExitGames::LoadBalancing
{
// Address used when connect() is given none: a realtime server on this machine, at the default port.
inline constexpr const char* DefaultServerAddress = "127.0.0.1";

// Client of the realtime server. Not thread-safe: create, operate and service it from one thread.
// Operations queue their packets and return whether they were queued; the packets leave during service(),
// and every result arrives later as a listener callback inside service().
class Client
{
public:
    Client(Listener& listener, const Common::JString& applicationID, const Common::JString& appVersion,
           uint8_t connectionProtocol = ConnectionProtocol::UDP, bool autoLobbyStats = false,
           uint8_t regionSelectionMode = RegionSelectionMode::DEFAULT);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Starts connecting to "host[:port]" (the server's default port when left out). False only when the
    // client is not disconnected, the protocol is not UDP or the server type is unknown; every other failure
    // ends in onConnectResult with an error.
    // The local server plays both roles at one address: a name-server connection goes through the
    // name-server states and then, once authenticated, on as the master-server connection.
    bool connect(const AuthenticationValues& authenticationValues = AuthenticationValues(),
                 const Common::JString& username = Common::JString(),
                 const Common::JString& serverAddress = DefaultServerAddress,
                 uint8_t serverType = ServerType::NAME_SERVER);
    // Sends the disconnect at once, so the server learns of it even if the client is not serviced again;
    // onDisconnected follows in a later service().
    void disconnect();
    void service(bool dispatchIncomingCommands = true);

    bool opJoinLobby(const Common::JString& lobbyName = Common::JString(), uint8_t lobbyType = LobbyType::DEFAULT);
    bool opLeaveLobby();
    // Joins the oldest open, visible room with a free place whose properties include the given ones
    // (and whose size is maxPlayers, when not 0); error NO_MATCH_FOUND when none does.
    // Only FILL_ROOM matchmaking is supported; an SQL filter or expected users make it return false.
    bool opJoinRandomRoom(const Common::Hashtable& customRoomProperties = Common::Hashtable(), uint8_t maxPlayers = 0,
                          uint8_t matchmakingMode = MatchmakingMode::FILL_ROOM,
                          const Common::JString& lobbyName = Common::JString(), uint8_t lobbyType = LobbyType::DEFAULT,
                          const Common::JString& sqlLobbyFilter = Common::JString(),
                          const std::vector<Common::JString>& expectedUsers = {});
    // An empty name lets the server name the room. Expected users are not supported (returns false).
    bool opCreateRoom(const Common::JString& gameID, const RoomOptions& options = RoomOptions(),
                      const std::vector<Common::JString>& expectedUsers = {});
    // Players cannot come back to a room they left: willComeBack makes it return false.
    bool opLeaveRoom(bool willComeBack = false, bool sendAuthCookie = false);
    // Only while in a room, on channels 0 to 3. Event caching is not supported (returns false); web flags
    // and the cache slice are accepted and have no effect, since there are no web hooks and no cache.
    bool opRaiseEvent(bool reliable, const Common::Hashtable& parameters, uint8_t eventCode,
                      const RaiseEventOptions& options = RaiseEventOptions());
    bool opRaiseEvent(bool reliable, const Common::Object& content, uint8_t eventCode,
                      const RaiseEventOptions& options = RaiseEventOptions());
    // An empty list asks for every lobby of the application.
    bool opLobbyStats(const std::vector<LobbyStatsRequest>& lobbiesToQuery = {});
    // Groups are 1 to 255. Null: no change. An empty list to remove leaves every group; an empty list to add
    // joins every group. The groups to remove are left before the groups to add are joined.
    bool opChangeGroups(const std::vector<uint8_t>* groupsToRemove, const std::vector<uint8_t>* groupsToAdd);

    int getState() const { return State; }
    bool getIsInRoom() const { return State == PeerStates::Joined; }
    bool getIsInLobby() const { return State == PeerStates::JoinedLobby; }
    MutableRoom& getCurrentlyJoinedRoom() { return Room; }
    const MutableRoom& getCurrentlyJoinedRoom() const { return Room; }
    // The client's own player; the same object for the client's whole life.
    Player& getLocalPlayer() { return LocalPlayer; }
    const Player& getLocalPlayer() const { return LocalPlayer; }
    // Names of the visible rooms of the lobby, as last pushed by the server while in the lobby.
    const std::vector<Common::JString>& getRoomNameList() const { return RoomNameList; }
    int getCountGamesRunning() const { return GamesRunning; }
    int getCountPlayersIngame() const { return PlayersIngame; }
    int getCountPlayersOnline() const { return PlayersOnline; }

    void setDebugOutputLevel(int level) { DebugOutputLevel = level; }
    // Time without an answer after which the server counts as gone (onConnectionError with TIMEOUT, then
    // onDisconnected) and a connect attempt fails. The connection is checked every half second (or every
    // quarter of the timeout when shorter), so a lost server is noticed within the timeout and half a
    // second. Takes effect at the next connect.
    static constexpr uint32_t DefaultDisconnectTimeoutMs = 3000;
    void setDisconnectTimeout(uint32_t milliseconds) { DisconnectTimeoutMs = milliseconds; }
    uint32_t getDisconnectTimeout() const { return DisconnectTimeoutMs; }
    // Milliseconds since anything last arrived from the server (an answer, an event or the acknowledgement
    // of the connection's own check), by the clock of the last service(); 0 while no connection stands.
    // While the server answers it stays below the check's period and the round trip; once it passes the
    // disconnect timeout the server counts as gone. A caller can tell its user that the server is not
    // answering while the timeout runs.
    uint32_t getServerSilence() const;
    // Join the default lobby after connecting and after leaving a room (on by default).
    void setAutoJoinLobby(bool autoJoin) { AutoJoinLobby = autoJoin; }

private:
    friend class MutableRoom;
    struct FConnection;

    bool SendRequest(uint8_t OpCode, const Common::Hashtable& Params, bool Reliable = true, uint8_t Channel = 0);
    bool SendRoomProperties(const Common::Hashtable& Params);
    void Defer(std::function<void()> Call);
    void RunDeferred();
    void HandleEnetEvent(const _ENetEvent& Event);
    void HandlePacket(const uint8_t* Data, std::size_t Size);
    void HandleResponse(uint8_t OpCode, int ReturnCode, const Common::JString& Message, const Common::Hashtable& P);
    void HandleEvent(uint8_t Code, const Common::Hashtable& P);
    void HandleJoinResult(uint8_t OpCode, int ReturnCode, const Common::JString& Message, const Common::Hashtable& P);
    void HandleConnectionLost(uint32_t Reason);
    void CloseConnection();
    void EnterRoom(const Common::Hashtable& P);
    void SetMaster(int MasterNr);
    void ClearRoom();
    void Debug(int Level, const Common::JString& Text);

    Listener& TheListener;
    Common::JString AppId;
    Common::JString AppVersion;
    uint8_t Protocol;
    bool AutoLobbyStats;
    bool AutoJoinLobby = true;
    int DebugOutputLevel = Common::DebugLevel::WARNINGS;
    uint32_t DisconnectTimeoutMs = DefaultDisconnectTimeoutMs;
    std::size_t MaxPacketSize;

    int State = PeerStates::PeerCreated;
    int StateBeforeJoin = PeerStates::Authenticated;
    uint8_t ConnectServerType = ServerType::NAME_SERVER;
    Common::JString UserName;
    Common::JString UserId;
    bool UserDisconnect = false;

    Player LocalPlayer;
    MutableRoom Room;
    std::vector<Common::JString> RoomNameList;
    int GamesRunning = 0;
    int PlayersIngame = 0;
    int PlayersOnline = 0;

    std::vector<std::function<void()>> Deferred;
    std::vector<uint8_t> SendBuffer;
    std::unique_ptr<FConnection> Connection;
};
} // namespace ExitGames::LoadBalancing
