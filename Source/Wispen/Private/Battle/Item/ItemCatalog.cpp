#include "Battle/Item/ItemCatalog.h"

const FItemInfo* ItemCatalog::Find(int32 ItemType)
{
    for (const FItemInfo& Item : Items)
        if (static_cast<int32>(Item.Type) == ItemType)
            return &Item;
    return nullptr;
}

FString ItemCatalog::HelpText(const FItemInfo& Item)
{
    return Item.Lasts == EItemLasts::Moves ? FString::Printf(Item.Help, Item.Moves) : FString(Item.Help);
}
