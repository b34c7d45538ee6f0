/*
 * Creates the battle items, runs the current one and keeps the list of items that stay active
 * across moves. createItem spawns an item, useItem carries out currentItemPtr, and clearItem lets
 * go of it. An item whose effect lasts adds itself to items during its job, and from then on
 * beforeMove and afterMove consult it around each ghost move. The two are separate: clearing the
 * current item does not take it off the active list.
 */
#include "Battle/Item/ItemManager.h"
#include "Battle/Item/ItemCatalog.h"
#include "Battle/Item/ItemDispel.h"
#include "Battle/Item/ItemProhibit.h"
#include "Battle/Item/ItemSacrifice.h"
#include "Battle/Item/ItemSpy.h"
#include "Battle/Item/ItemSteal.h"
#include "Battle/Item/ItemTie.h"
#include "Battle/Item/ItemVisualize.h"
#include "Battle/Item/ItemWarp.h"
#include "ClassBuilder.h"
#include "QVNBlueprintFunctionLibrary.h"
#include "SelvarActorUtil.h"

IMPLEMENT_CLASS(AItemManager);
void AItemManager::Register(TClassBuilder<AItemManager>& B)
{
    using M = AItemManager;
    constexpr EPropertyFlags Flags = CPF_EditAnywhere;
    // The item classes are set per level in the editor, and createItem picks among them by type.
    B.Property<&M::ItemStealBlueprint>("ItemStealBlueprint", Flags)
        .Property<&M::ItemVisualizeBlueprint>("ItemVisualizeBlueprint", Flags)
        .Property<&M::ItemWarpBlueprint>("ItemWarpBlueprint", Flags)
        .Property<&M::ItemProhibitBlueprint>("ItemProhibitBlueprint", Flags)
        .Property<&M::ItemDispelBlueprint>("ItemDispelBlueprint", Flags)
        .Property<&M::ItemTieBlueprint>("ItemTieBlueprint", Flags)
        .Property<&M::ItemSacrificeBlueprint>("ItemSacrificeBlueprint", Flags)
        .Property<&M::ItemSpyBlueprint>("ItemSpyBlueprint", Flags);
}

AItemManager::AItemManager() { PrimaryActorTick.bCanEverTick = true; }

IItemInterface* AItemManager::createItem(EItemType itemType)
{
    // The level's classes, in the order of the types.
    UClass* const Classes[] = {ItemStealBlueprint,     ItemVisualizeBlueprint, ItemWarpBlueprint,
                               ItemProhibitBlueprint,  ItemDispelBlueprint,    ItemTieBlueprint,
                               ItemSacrificeBlueprint, ItemSpyBlueprint};
    // This catches a differing count only. The order must still follow EItemType, because the type
    // is used as the index.
    static_assert(std::size(Classes) == std::size(ItemCatalog::Items));
    const FItemInfo* Info = ItemCatalog::Find(static_cast<int32>(itemType));
    // Types the catalogue does not know are turned away before the type is used as an index.
    if (!Info)
        return nullptr;
    AItemBase* Item = SpawnAttachedActor<AItemBase>(ASelvarActorUtil::Instance, Classes[static_cast<size_t>(itemType)],
                                                    this, FVector(), FRotator());
    if (!Item)
    {
        UQVNBlueprintFunctionLibrary::DisplayError(FString("ItemManager: cannot spawn ") + Info->ClassName);
        return nullptr;
    }
    // This gives the item the input component that AItemBase::Tick waits for.
    Item->EnableInput(UGameplayStatics::GetPlayerController(this, 0));
    UQVNBlueprintFunctionLibrary::Display(FString("ItemManager: ") + Info->ClassName + " was created");
    return Item;
}

void AItemManager::useItem(int32 target, int32 p1, int32 p2, bool isRPC)
{
    UQVNBlueprintFunctionLibrary::Display("ItemManager::useItem enter");
    // Recorded even when there is no current item to use.
    lastUseIsRPC = isRPC;
    if (!currentItemPtr)
        return;
    // The job runs before the notification so that the events can read what it stored, such as the
    // cell an item was placed on.
    currentItemPtr->do_common_job(target, p1, p2, isRPC);
    if (isRPC)
        currentItemPtr->notifyBP_RPC();
    else
        currentItemPtr->notifyBP_PC();
}

void AItemManager::clearItem()
{
    UQVNBlueprintFunctionLibrary::Display("ItemManager::clearItem enter");
    if (!currentItemPtr)
    {
        UQVNBlueprintFunctionLibrary::Display("ItemManager::clearItem currentItemPtr was alread empty");
        return;
    }
    // Only input is switched off; the actor is not destroyed and may still be active.
    if (AItemBase* Item = Cast<AItemBase>(currentItemPtr->_getUObject()))
        Item->DisableInput(UGameplayStatics::GetPlayerController(this, 0));
    currentItemPtr = nullptr;
    UQVNBlueprintFunctionLibrary::Display("ItemManager::clearItem currentItemPtr cleared");
}

void AItemManager::DropGoneItems()
{
    // The list holds weak pointers, so an entry turns false once its actor is gone.
    std::erase_if(items, [](const FWeakItemPtr& Item) { return !Item; });
}

bool AItemManager::beforeMove(ACellActor* cell, ACellActor* newCell, bool isRPC)
{
    DropGoneItems();
    bool bTaken = false;
    // The newest item is asked first, and the first to return true ends the round: if the last of
    // three takes the move, the other two are not asked. Going downwards also keeps the remaining
    // indices valid when an item removes itself.
    for (int32 I = items.Num() - 1; I >= 0 && !bTaken; --I)
        bTaken = items[I] && items[I]->beforeMove(cell, newCell, isRPC);
    UQVNBlueprintFunctionLibrary::Display("after ItemManager::beforeMove items.size = " +
                                          FString::FromInt(items.Num()));
    return bTaken;
}

void AItemManager::afterMove(AGhostActor* ghost)
{
    UQVNBlueprintFunctionLibrary::Display("ItemManager::afterMove() enter");
    for (int32 I = 0; I < items.Num();)
    {
        if (items[I] && items[I]->afterMove(ghost))
            ++I;
        else
            items.RemoveAt(I);
    }
    UQVNBlueprintFunctionLibrary::Display("items.size = " + FString::FromInt(items.Num()));
}

// Returns the longest-active item on the square, or null. Items not tied to a square fail the cast
// and are skipped.
AItemBaseCell* AItemManager::findCellItem(int32 squareId)
{
    for (IItemInterface* Item : items)
        if (AItemBaseCell* CellItem = Item ? Cast<AItemBaseCell>(Item->_getUObject()) : nullptr;
            CellItem && CellItem->get_squareid() == squareId)
            return CellItem;
    return nullptr;
}

bool AItemManager::removeActiveItem(IItemInterface* item)
{
    // A null item ends the loop at once, so it cannot match an entry whose actor is gone.
    // AItemDispel relies on this when its square holds no active item.
    for (int32 I = items.Num() - 1; I >= 0 && item; --I)
        if (items[I] == item)
        {
            items.RemoveAt(I);
            return true;
        }
    return false;
}
