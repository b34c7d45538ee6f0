#pragma once
#include "Battle/Item/ItemSteal.h"
#include "ItemTypes.h"

// How long an item stays in effect after its use.
enum class EItemLasts : uint8
{
    AtOnce,        // spent when used (Dispel)
    Moves,         // for a number of move ends (Steal: FItemInfo::Moves)
    NextMoveEnd,   // until the next move ends (Visualize)
    UntilFired,    // until a ghost stops on its square (Warp)
    RestOfMatch,   // to the end of the match unless dispelled or overwritten (Prohibit, Tie)
    UntilAttacked, // until its ghost is attacked (Sacrifice, Spy)
};

// What an item is: the item manager creates items from it; the terminal's keys, help, status and
// story, and the content's notices read it.
struct FItemInfo
{
    EItemType Type;
    const char* Name;      // as the player reads it
    const char* ClassName; // the native class the item manager spawns, as its notices name it
    char Key;              // the terminal's key that chooses it
    const char* Aiming;    // what Enter does while it is aimed; null for the items used at once
    // What it does, as its user is told; "%d" stands for the moves of an EItemLasts::Moves item.
    const char* Words;
    const char* TheirWords; // the same as the other player is told; null when it reads the same
    EItemLasts Lasts;
    int32 Moves; // with EItemLasts::Moves, the move ends it lasts
};

namespace ItemCatalog
{
// The eight items, in the order of their types.
inline constexpr FItemInfo Items[] = {
    {EItemType::STEAL, "Steal", "AItemSteal", '1', nullptr, "in effect for %d moves", nullptr, EItemLasts::Moves,
     AItemSteal::StartingLeftTurn},
    {EItemType::VISUALIZE, "Visualize", "AItemVisualize", '2', nullptr,
     "the opponent's colours are shown until the next move ends", "they see your colours until the next move ends",
     EItemLasts::NextMoveEnd, 0},
    {EItemType::WARP, "Warp", "AItemWarp", '3', "sets it on an empty square",
     "the next ghost to stop there is sent to a random free square", nullptr, EItemLasts::UntilFired, 0},
    {EItemType::PROHIBIT, "Prohibit", "AItemProhibit", '4', "closes an empty square", "no ghost may move there",
     nullptr, EItemLasts::RestOfMatch, 0},
    {EItemType::DISPEL, "Dispel", "AItemDispel", '5', "clears a marked square", "its Warp or Prohibit is gone", nullptr,
     EItemLasts::AtOnce, 0},
    {EItemType::TIE, "Tie", "AItemTie", '6', "puts it on one of your ghosts", "an attack on it is blocked", nullptr,
     EItemLasts::RestOfMatch, 0},
    {EItemType::SACRIFICE, "Sacrifice", "AItemSacrifice", '7', "puts it on one of your ghosts",
     "whoever takes it loses the attacker too", nullptr, EItemLasts::UntilAttacked, 0},
    {EItemType::SPY, "Spy", "AItemSpy", '8', "puts it on one of your ghosts", "you are told when it is attacked",
     "they are told when it is attacked", EItemLasts::UntilAttacked, 0},
};

// The entry of an item type; null for a value outside 0 to 7.
const FItemInfo* Find(int32 ItemType);
// The entry of the item a key chooses; null for a key that chooses none.
const FItemInfo* ByKey(char Key);
// The keys that choose the items, as the terminal names them: "1-8".
FString KeyRange();
// The item's name; "An item" for a type outside 0 to 7.
FString NameOf(int32 ItemType);
// What the item does, as its user (bUser) or the other player is told, with Moves (the item's
// own count when negative) filled in: "in effect for 6 moves".
FString WordsOf(const FItemInfo& Item, bool bUser = true, int32 Moves = -1);
} // namespace ItemCatalog
