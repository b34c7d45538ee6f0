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

// The commands that are answered: a request and its response carry the same arguments. Each has
// the senders Send<Name>Request and Send<Name>Response with these parameters, which send the
// codec's argument struct F<Name> made from the arguments. X(Name, (parameters), (arguments)).
#define WISPEN_ANSWERED_COMMANDS(X)                                                                                    \
    X(SequenceUpdate, (ENetworkSequence sequence, FDateTime executeAt), (sequence, executeAt))                         \
    X(FinishCutscene, (), ())                                                                                          \
    X(ReadyGameStart, (), ())                                                                                          \
    X(Move, (int32 fromSquareId, int32 toSquareId), (fromSquareId, toSquareId))                                        \
    X(Exchange, (int32 ghostIdA, int32 ghostIdB), (ghostIdA, ghostIdB))                                                \
    X(Item, (int32 itemType, int32 target, int32 p1, int32 p2), (itemType, target, p1, p2))                            \
    X(SelectGhost, (int32 ghostId), (ghostId))                                                                         \
    X(DeselectGhost, (int32 ghostId), (ghostId))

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
    // After a failed connect: true, with the server's reason, when the server answered and refused
    // the connection (an application identifier over its limit, say); false when it was not reached.
    bool GetConnectRefusal(FString& Reason) const;
    // Seconds since the opponent was last heard from (its arrival in the room, or any game event:
    // headset samples, commands, phase updates), or -1 while the room holds no opponent.
    double GetSecondsSinceOpponentHeard() const;
    // Seconds since anything last came from the realtime server (0 while no connection stands), and
    // the silence after which the server counts as gone (-PhotonTimeoutMs=).
    double GetServerSilenceSeconds() const;
    double GetServerTimeoutSeconds() const;
    // Requests sent in this connection that the opponent has not answered yet.
    int32 GetUnansweredRequests() const;
    // Rooms of this application with a single player, from the service's last statistics (a room
    // holds at most two players).
    int32 GetWaitingRoomCount() const;

    // Senders of the game command protocol; each returns without sending offline or without a client.
    // The sequence update's sender stamps key 3 with this machine's current time.
#define WISPEN_DECLARE_SENDERS(Name, Parameters, Arguments)                                                            \
    void Send##Name##Request Parameters;                                                                               \
    void Send##Name##Response Parameters;
    WISPEN_ANSWERED_COMMANDS(WISPEN_DECLARE_SENDERS)
#undef WISPEN_DECLARE_SENDERS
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
    // When the opponent was last heard from (world time), and what had been heard by then.
    double OpponentHeardAt = -1;
    uint64 HeardEvents = 0;
    uint64 SentRequests = 0; // in this connection
    void TrackOpponent();
    const ExitGames::LoadBalancing::Player* FindRoomPlayer(bool bLocal) const;
    static bool NumberOf(const ExitGames::LoadBalancing::Player* P, int32& Number);
};
