#pragma once
#include "Actor.h"
#include "HmdData.h"
#include "WispenTypes.h"

// The game's side of the realtime service. Offline play (OfflineMode) uses the same actor:
// then nothing is sent and this side counts as master.
class AWispenNetworkManager : public AActor
{
    UCLASS_BODY(AWispenNetworkManager, AActor)

public:
    AWispenNetworkManager();

    bool IsOfflineMode() { return OfflineMode; }
    void setOfflineMode(bool value) { OfflineMode = value; }
    bool IsMasterClient();

    // The room numbers of this machine's player and of the other player; false when there is
    // no such player (offline, not in a room, or the other player has left).
    bool GetLocalPlayerNumber(int32& Number) const;
    bool GetRemotePlayerNumber(int32& Number) const;
    // The realtime client exists and is joined to a room.
    bool IsInRoom() const;
    // Sends a headset sample to the peer, unreliably.
    void PublishHmdData(const FHmdData& data);
    // Disconnects from the realtime service and forgets the client.
    void ShutdownConnection();

    // Senders of the game command protocol; each returns without sending offline or without a client.
    void SendFinishCutsceneRequest();
    void SendReadyGameStartRequest();
    void SendSequenceUpdateRequest(ENetworkSequence sequence, const FDateTime& executeAt);
    void SendPlayerInfo(const FPlayerInfo& info);
    void SendArrangement(const TArray<AGhostActor*>& ghosts);
    void SendExchangeRequest(int32 ghostIdA, int32 ghostIdB);
    void SendSelectGhostRequest(int32 ghostId);
    void SendDeselectGhostRequest(int32 ghostId);
    void SendMoveRequest(int32 fromSquareId, int32 toSquareId);
    void SendItemRequest(int32 itemId, int32 target, int32 p1, int32 p2);

    bool OfflineMode = false;
};
