#include "Battle/Item/ItemManager.h"
#include "ClassBuilder.h"

IMPLEMENT_CLASS(UItemInterface);
void UItemInterface::Register(TClassBuilder<UItemInterface>& B) { B.ClassFlags(CLASS_Interface | CLASS_Abstract); }

IMPLEMENT_CLASS(AItemManager);
void AItemManager::Register(TClassBuilder<AItemManager>&) {}

AItemManager::AItemManager() { PrimaryActorTick.bCanEverTick = true; }

IItemInterface* AItemManager::createItem(EItemType) { return nullptr; }
void AItemManager::useItem(int32, int32, int32, bool isRPC) { lastUseIsRPC = isRPC; }
void AItemManager::clearItem() { currentItemPtr = nullptr; }
bool AItemManager::beforeMove(ACellActor*, ACellActor*, bool) { return false; }
void AItemManager::afterMove(AGhostActor*) {}
AItemBaseCell* AItemManager::findCellItem(int32) { return nullptr; }
bool AItemManager::removeActiveItem(IItemInterface*) { return false; }
