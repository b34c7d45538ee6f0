#pragma once
#include "Actor.h"
#include "Battle/Item/ItemInterface.h"

class AItemBaseCell;

// Creates the items, holds the current one and the ordered list of items in effect.
class AItemManager : public AActor
{
    UCLASS_BODY(AItemManager, AActor)

public:
    AItemManager();

    IItemInterface* createItem(EItemType itemType);
    void useItem(int32 target, int32 p1, int32 p2, bool isRPC);
    void clearItem();
    bool beforeMove(ACellActor* cell, ACellActor* newCell, bool isRPC);
    void afterMove(AGhostActor* ghost);
    AItemBaseCell* findCellItem(int32 squareId);
    bool removeActiveItem(IItemInterface* item);

    bool lastUseIsRPC = false;
    IItemInterface* currentItemPtr = nullptr;
    TArray<IItemInterface*> items;

private:
    TSubclassOf<AActor> ItemStealBlueprint;
    TSubclassOf<AActor> ItemVisualizeBlueprint;
    TSubclassOf<AActor> ItemWarpBlueprint;
    TSubclassOf<AActor> ItemProhibitBlueprint;
    TSubclassOf<AActor> ItemDispelBlueprint;
    TSubclassOf<AActor> ItemTieBlueprint;
    TSubclassOf<AActor> ItemSacrificeBlueprint;
    TSubclassOf<AActor> ItemSpyBlueprint;
};
