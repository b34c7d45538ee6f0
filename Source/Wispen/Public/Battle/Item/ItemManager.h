#pragma once
#include "Actor.h"
#include "Battle/Item/ItemInterface.h"

class AItemBaseCell;
class AItemSteal;
class AItemVisualize;
class AItemWarp;
class AItemProhibit;
class AItemDispel;
class AItemTie;
class AItemSacrifice;
class AItemSpy;

// Creates the items from the classes set in the level, holds the item being chosen or used,
// and keeps the items in effect in the order of their use. It owns none of them: item actors
// belong to the world.
class AItemManager : public AActor
{
    UCLASS_BODY(AItemManager, AActor)

public:
    AItemManager();

    // Spawns the item of the type attached to the manager, with input for the first player
    // controller; null for a type outside 0 to 7 or when no actor could be spawned.
    IItemInterface* createItem(EItemType itemType);
    // Runs a use of the current item on this machine.
    void useItem(int32 target, int32 p1, int32 p2, bool isRPC);
    void clearItem();
    // Asks the active items, newest first; the first that answers true takes the move over.
    bool beforeMove(ACellActor* cell, ACellActor* newCell, bool isRPC);
    // Tells every active item, oldest first, and drops those that answer false.
    void afterMove(AGhostActor* ghost);
    AItemBaseCell* findCellItem(int32 squareId);
    bool removeActiveItem(IItemInterface* item);

private:
    void DropGoneItems();

public:
    bool lastUseIsRPC = false;
    FWeakItemPtr currentItemPtr; // the item being chosen or used; null once its actor is gone
    TArray<FWeakItemPtr> items;  // oldest use first; an item whose actor is gone leaves at the next move

private:
    TSubclassOf<AItemSteal> ItemStealBlueprint;
    TSubclassOf<AItemVisualize> ItemVisualizeBlueprint;
    TSubclassOf<AItemWarp> ItemWarpBlueprint;
    TSubclassOf<AItemProhibit> ItemProhibitBlueprint;
    TSubclassOf<AItemDispel> ItemDispelBlueprint;
    TSubclassOf<AItemTie> ItemTieBlueprint;
    TSubclassOf<AItemSacrifice> ItemSacrificeBlueprint;
    TSubclassOf<AItemSpy> ItemSpyBlueprint;
};
