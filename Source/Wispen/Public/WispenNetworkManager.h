#pragma once
#include "Actor.h"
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

    // Asks the peer to queue a phase; returns without sending offline or without a client.
    void SendSequenceUpdateRequest(ENetworkSequence sequence, const FDateTime& executeAt);

    bool OfflineMode = false;
};
