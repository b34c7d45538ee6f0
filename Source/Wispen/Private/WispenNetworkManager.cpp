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

// No realtime client is made yet, so there is never anything to send.
void AWispenNetworkManager::SendSequenceUpdateRequest(ENetworkSequence, const FDateTime&) {}
