#include "DefaultLevel.h"
#include "ContentClass.h"
#include "QVNBlueprintFunctionLibrary.h"
#include "SelvarActorUtil.h"
#include "WispenGameManager.h"
#include "WispenNetworkManager.h"
#include "WispenStateManager.h"

namespace
{
UClass* GStateManagerClass = nullptr;

// The level's state manager: shows each phase as it begins.
const UE::Content::FContentRegistrar StateManagerContent([] {
    GStateManagerClass =
        TContentClass<AWispenStateManager>("BP_WispenStateManager", "/Game/Blueprints/BP_WispenStateManager")
            .On("EventExecuteNetworkSequenceAction", [](AWispenStateManager*, ENetworkSequence Next) {
                UQVNBlueprintFunctionLibrary::Display("Phase " + StaticEnum<ENetworkSequence>()->GetNameStringByValue(int64(Next)));
            });
});
} // namespace

FLevelDescription WispenContent::MakeDefaultLevel()
{
    FLevelDescription Level;
    Level.Name = "DefaultLevel";
    Level.Actors.Add({ASelvarActorUtil::StaticClass(), {}, {}, {}});
    Level.Actors.Add({GStateManagerClass, {}, {}, {}});
    Level.Actors.Add({AWispenGameManager::StaticClass(), {}, {}, {}});
    Level.Actors.Add({AWispenNetworkManager::StaticClass(), {}, {},
                      [](AActor* A) { static_cast<AWispenNetworkManager*>(A)->OfflineMode = true; }});
    return Level;
}
