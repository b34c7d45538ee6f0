/*
 * Looks up item descriptions in the fixed Items table and builds display text from them. The
 * searches are linear, and an unknown type or key gives null.
 */
#include "Battle/Item/ItemCatalog.h"
#include <iterator>

const FItemInfo* ItemCatalog::Find(int32 ItemType)
{
    for (const FItemInfo& Item : Items)
        if (static_cast<int32>(Item.Type) == ItemType)
            return &Item;
    return nullptr;
}

const FItemInfo* ItemCatalog::ByKey(char Key)
{
    for (const FItemInfo& Item : Items)
        if (Item.Key == Key)
            return &Item;
    return nullptr;
}

FString ItemCatalog::KeyRange()
{
    // Built once, from the first and last entries, so the table must be in key order.
    static const FString Range = FString::Printf("%c-%c", std::begin(Items)->Key, std::rbegin(Items)->Key);
    return Range;
}

FString ItemCatalog::NameOf(int32 ItemType)
{
    const FItemInfo* Item = Find(ItemType);
    return Item ? FString(Item->Name) : FString("An item");
}

FString ItemCatalog::WordsOf(const FItemInfo& Item, bool bUser, int32 Moves)
{
    const char* Words = !bUser && Item.TheirWords ? Item.TheirWords : Item.Words;
    // Only items lasting a number of moves have their words used as a format; a negative Moves
    // means the full duration.
    return Item.Lasts == EItemLasts::Moves ? FString::Printf(Words, Moves < 0 ? Item.Moves : Moves) : FString(Words);
}
