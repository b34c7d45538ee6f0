#pragma once

#include "ExitGames/Common/BaseListener.h"
#include "ExitGames/Common/Values.h"
#include "ExitGames/LoadBalancing/Options.h"
#include "ExitGames/LoadBalancing/Player.h"

#include <cstdint>
#include <vector>

namespace ExitGames::LoadBalancing
{
// Callbacks of the client. All of them run inside Client::service(), on the thread that services the client.
class Listener : public virtual Common::BaseListener
{
public:
    ~Listener() override = default;

    virtual void onConnectionError(int errorCode) = 0;
    virtual void onClientError(int errorCode) = 0;
    virtual void onWarning(int warningCode) = 0;
    virtual void onServerError(int errorCode) = 0;
    // Another player entered the room; playerNrs holds the room's player numbers, the new one included.
    virtual void onPlayerJoinedRoom(int playerNr, const std::vector<int>& playerNrs, const Player& player) = 0;
    virtual void onPlayerLeftRoom(int playerNr, bool isInactive) = 0;
    // playerNr is the sender's actor number, as stamped by the server.
    virtual void onEventReceived(int playerNr, uint8_t eventCode, const Common::Object& content) = 0;
    virtual void onConnectResult(int errorCode, const Common::JString& errorString, const Common::JString& cluster,
                                 const Common::JString& region) = 0;
    virtual void onDisconnected() = 0;
    virtual void onCreateRoomResult(int localPlayerNr, const Common::Hashtable& roomProperties,
                                    const Common::Hashtable& playerProperties, int errorCode,
                                    const Common::JString& errorString) = 0;
    virtual void onJoinOrCreateRoomResult(int localPlayerNr, const Common::Hashtable& roomProperties,
                                          const Common::Hashtable& playerProperties, int errorCode,
                                          const Common::JString& errorString) = 0;
    virtual void onJoinRoomResult(int localPlayerNr, const Common::Hashtable& roomProperties,
                                  const Common::Hashtable& playerProperties, int errorCode,
                                  const Common::JString& errorString) = 0;
    virtual void onJoinRandomRoomResult(int localPlayerNr, const Common::Hashtable& roomProperties,
                                        const Common::Hashtable& playerProperties, int errorCode,
                                        const Common::JString& errorString) = 0;
    virtual void onLeaveRoomResult(int errorCode, const Common::JString& errorString) = 0;
    virtual void onJoinedLobby() = 0;
    virtual void onLeftLobby() = 0;
    virtual void onLobbyStatsResult(const std::vector<LobbyStatsResponse>& lobbyStats) = 0;
    virtual void onRoomListChanged() = 0;
    virtual void onRoomPropertiesChange(const Common::Hashtable& changes) = 0;
    virtual void onAppStatsChanged() = 0;
    virtual void onLobbyStatsChanged(const std::vector<LobbyStatsResponse>& lobbyStats) = 0;

    // The master client moved to another player (after the master left).
    virtual void onMasterClientChanged(int /*newMasterNr*/, int /*oldMasterNr*/) {}
};
} // namespace ExitGames::LoadBalancing
