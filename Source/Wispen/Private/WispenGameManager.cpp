#include "WispenGameManager.h"
#include "ClassBuilder.h"

IMPLEMENT_CLASS(AWispenGameManager);
void AWispenGameManager::Register(TClassBuilder<AWispenGameManager>&) {}

AWispenGameManager::AWispenGameManager() { PrimaryActorTick.bCanEverTick = true; }
