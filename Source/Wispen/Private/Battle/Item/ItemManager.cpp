#include "Battle/Item/ItemManager.h"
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
    const std::pair<UClass*, const char*> Classes[] = {
        {ItemStealBlueprint, "AItemSteal"},         {ItemVisualizeBlueprint, "AItemVisualize"},
        {ItemWarpBlueprint, "AItemWarp"},           {ItemProhibitBlueprint, "AItemProhibit"},
        {ItemDispelBlueprint, "AItemDispel"},       {ItemTieBlueprint, "AItemTie"},
        {ItemSacrificeBlueprint, "AItemSacrifice"}, {ItemSpyBlueprint, "AItemSpy"},
    };
    const size_t Index = static_cast<size_t>(itemType);
    if (Index >= std::size(Classes))
        return nullptr;
    const auto& [Class, Name] = Classes[Index];
    AItemBase* Item = SpawnAttachedActor<AItemBase>(ASelvarActorUtil::Instance, Class, this, FVector(), FRotator());
    if (!Item)
        return nullptr;
    Item->EnableInput(UGameplayStatics::GetPlayerController(this, 0));
    UQVNBlueprintFunctionLibrary::Display(FString("ItemManager: ") + Name + " was created");
    return Item;
}

void AItemManager::useItem(int32 target, int32 p1, int32 p2, bool isRPC)
{
    UQVNBlueprintFunctionLibrary::Display("ItemManager::useItem enter");
    lastUseIsRPC = isRPC;
    if (!currentItemPtr)
        return;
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
    if (AItemBase* Item = Cast<AItemBase>(currentItemPtr->_getUObject()))
        Item->DisableInput(UGameplayStatics::GetPlayerController(this, 0));
    currentItemPtr = nullptr;
    UQVNBlueprintFunctionLibrary::Display("ItemManager::clearItem currentItemPtr cleared");
}

bool AItemManager::beforeMove(ACellActor* cell, ACellActor* newCell, bool isRPC)
{
    bool bTaken = false;
    for (int32 I = items.Num() - 1; I >= 0 && !bTaken; --I)
        bTaken = items[I]->beforeMove(cell, newCell, isRPC);
    UQVNBlueprintFunctionLibrary::Display("after ItemManager::beforeMove items.size = " +
                                          FString::FromInt(items.Num()));
    return bTaken;
}

void AItemManager::afterMove(AGhostActor* ghost)
{
    UQVNBlueprintFunctionLibrary::Display("ItemManager::afterMove() enter");
    for (int32 I = 0; I < items.Num();)
    {
        if (items[I]->afterMove(ghost))
            ++I;
        else
            items.RemoveAt(I);
    }
    UQVNBlueprintFunctionLibrary::Display("items.size = " + FString::FromInt(items.Num()));
}

AItemBaseCell* AItemManager::findCellItem(int32 squareId)
{
    for (IItemInterface* Item : items)
        if (AItemBaseCell* CellItem = Cast<AItemBaseCell>(Item->_getUObject());
            CellItem && CellItem->get_squareid() == squareId)
            return CellItem;
    return nullptr;
}

bool AItemManager::removeActiveItem(IItemInterface* item)
{
    for (int32 I = items.Num() - 1; I >= 0 && item; --I)
        if (items[I] == item)
        {
            items.RemoveAt(I);
            return true;
        }
    return false;
}
