#pragma once
#include "Actor.h"
#include "HmdData.h"
#include "WispenTypes.h"
#include <memory>
#include <vector>

class AGhostActor;
class NetworkListener;
namespace ExitGames::LoadBalancing
{
class Client;
class Player;
} // namespace ExitGames::LoadBalancing

// -PhotonTimeoutMs=: the milliseconds without an answer after which the server counts as gone.
namespace PhotonTimeout
{
inline constexpr uint32 MinMs = 100, MaxMs = 600000, DefaultMs = 3000;
} // namespace PhotonTimeout

// What the realtime listener reports to its view; the defaults show on-screen notices.
class NetworkView
{
public:
    virtual ~NetworkView() = default;
    virtual void updateState(int32 state, const char* stateName);
    virtual void refreshRoom() {}
    virtual void addPlayer(int32 playerNr, const char* name);
    virtual void removePlayer(int32 playerNr);
    virtual void updateRoomList(const char* const* names, int32 count);
    virtual void updateAppStats() {}
};

// The game's side of the realtime service: connection, rooms, and the senders of the game
// command protocol. Offline play (OfflineMode) uses the same actor: then nothing is sent and
// this side counts as master.
class AWispenNetworkManager : public AActor, public NetworkView
{
    UCLASS_BODY(AWispenNetworkManager, AActor)

public:
    AWispenNetworkManager();
    ~AWispenNetworkManager() override;
    void Tick(float DeltaSeconds) override;

    void PhotonConnect(const FString playerName, FPhotonEventResult callback);
    void PhotonDisconnect();
    void PhotonJoinRoom(FPhotonEventResult callback);
    void PhotonLeaveRoom();
    bool IsInRoom() const;
    bool IsMasterClient();
    bool IsOfflineMode() { return OfflineMode; }
    void setOfflineMode(bool value) { OfflineMode = value; }
    bool IsRoomOpen();
    void SetIsRoomOpen(const bool isRoomOpen);
    int32 GetPlayerNum();
    FString getMacAddress();
    void setListeningForWatingPlayerFlag(bool b) { listeningForWatingPlayer = b; }
    void PublishHmdData(FHmdData hmdData);

    void onLeaveRoomFinished() { BLUEPRINT_EVENT_BODY(onLeaveRoomFinished); }

    // Disconnects from the realtime service and forgets the client.
    void ShutdownConnection();
    const ExitGames::LoadBalancing::Player* GetLocalPlayer() const;
    const ExitGames::LoadBalancing::Player* GetRemotePlayer() const;
    // The numbers of those two players; false when there is no such player.
    bool GetLocalPlayerNumber(int32& Number) const;
    bool GetRemotePlayerNumber(int32& Number) const;
    NetworkListener* GetListener() const { return networkListener.get(); }
    // True while the client is connected to the realtime service (in the lobby or in a room).
    bool IsConnected() const;
    // Rooms of this application with a single player, from the service's last statistics (a room
    // holds at most two players).
    int32 GetWaitingRoomCount() const;

    // Senders of the game command protocol; each returns without sending offline or without a client.
    void SendSequenceUpdateRequest(ENetworkSequence sequence, FDateTime executeAt);
    void SendFinishCutsceneRequest();
    void SendReadyGameStartRequest();
    void SendMoveRequest(int32 fromSquareId, int32 toSquareId);
    void SendExchangeRequest(int32 ghostIdA, int32 ghostIdB);
    void SendItemRequest(int32 itemType, int32 target, int32 p1, int32 p2);
    void SendSelectGhostRequest(int32 ghostId);
    void SendDeselectGhostRequest(int32 ghostId);
    void SendSequenceUpdateResponse(ENetworkSequence sequence, FDateTime executeAt);
    void SendFinishCutsceneResponse();
    void SendReadyGameStartResponse();
    void SendMoveResponse(int32 fromSquareId, int32 toSquareId);
    void SendExchangeResponse(int32 ghostIdA, int32 ghostIdB);
    void SendItemResponse(int32 itemType, int32 target, int32 p1, int32 p2);
    void SendSelectGhostResponse(int32 ghostId);
    void SendDeselectGhostResponse(int32 ghostId);
    void SendArrangement(const TArray<AGhostActor*>& ghosts);
    void SendPlayerInfo(const FPlayerInfo& info);

    void updateAppStats() override;

    FOnFoundWatingPlayer OnFoundWatingPlayer;
    bool OfflineMode = false;
    bool LocalServerMode = false;
    FString LocalServerIP;

private:
    bool listeningForWatingPlayer = false;
    ExitGames::LoadBalancing::Client* photonClient = nullptr;
    const ExitGames::LoadBalancing::Player* localPlayer = nullptr;
    std::unique_ptr<NetworkListener> networkListener;
    // The listener's client: kept after a disconnect (it still answers GetPlayerNum) and
    // replaced, with its listener, by the next connect.
    std::unique_ptr<ExitGames::LoadBalancing::Client> listenerClient;
    // Replaced clients and their listeners, freed at the next Tick: connects made from inside one
    // of an old client's callbacks must not free the client that is running the callback.
    std::vector<std::unique_ptr<ExitGames::LoadBalancing::Client>> retiredClients;
    std::vector<std::unique_ptr<NetworkListener>> retiredListeners;
    template<typename TArgs>
    void Send(uint8 EventCode, const TArgs& Args);
};
