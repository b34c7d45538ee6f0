#include "WispenNetworkManager.h"
#include "ClassBuilder.h"

IMPLEMENT_CLASS(AWispenNetworkManager);
void AWispenNetworkManager::Register(TClassBuilder<AWispenNetworkManager>& B)
{
    B.Property<&AWispenNetworkManager::OfflineMode>("OfflineMode", CPF_EditAnywhere)
        .Function<&AWispenNetworkManager::IsMasterClient>("IsMasterClient")
        .Function<&AWispenNetworkManager::IsOfflineMode>("IsOfflineMode")
        .Function<&AWispenNetworkManager::setOfflineMode>("setOfflineMode", {"value"});
}

AWispenNetworkManager::AWispenNetworkManager() { PrimaryActorTick.bCanEverTick = true; }

bool AWispenNetworkManager::IsMasterClient() { return OfflineMode; }

// No realtime client is made yet: there is no room player and never anything to send.
bool AWispenNetworkManager::GetLocalPlayerNumber(int32&) const { return false; }
bool AWispenNetworkManager::GetRemotePlayerNumber(int32&) const { return false; }
bool AWispenNetworkManager::IsInRoom() const { return false; }
void AWispenNetworkManager::PublishHmdData(const FHmdData&) {}
void AWispenNetworkManager::ShutdownConnection() {}
void AWispenNetworkManager::SendFinishCutsceneRequest() {}
void AWispenNetworkManager::SendReadyGameStartRequest() {}
void AWispenNetworkManager::SendSequenceUpdateRequest(ENetworkSequence, const FDateTime&) {}
void AWispenNetworkManager::SendPlayerInfo(const FPlayerInfo&) {}
void AWispenNetworkManager::SendArrangement(const TArray<AGhostActor*>&) {}
void AWispenNetworkManager::SendExchangeRequest(int32, int32) {}
void AWispenNetworkManager::SendSelectGhostRequest(int32) {}
void AWispenNetworkManager::SendDeselectGhostRequest(int32) {}
void AWispenNetworkManager::SendMoveRequest(int32, int32) {}
void AWispenNetworkManager::SendItemRequest(int32, int32, int32, int32) {}
