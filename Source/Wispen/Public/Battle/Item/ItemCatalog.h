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

// What an item is: the item manager creates items from it, the terminal's story and help read it.
struct FItemInfo
{
    EItemType Type;
    const char* Name;      // as the player reads it
    const char* ClassName; // the native class the item manager spawns, as its notices name it
    char Key;              // the terminal's key that chooses it
    const char* Aiming;    // what Yes does while it is aimed; null for the items used at once
    const char* Words;     // what it does, as the story tells it
    EItemLasts Lasts;
    int32 Moves; // with EItemLasts::Moves, the move ends it lasts
    const char* Help;
};

namespace ItemCatalog
{
// The eight items, in the order of their types.
inline constexpr FItemInfo Items[] = {
    {EItemType::STEAL, "Steal", "AItemSteal", '1', nullptr, "in effect for a number of moves", EItemLasts::Moves,
     AItemSteal::StartingLeftTurn, "in effect for %d moves"},
    {EItemType::VISUALIZE, "Visualize", "AItemVisualize", '2', nullptr,
     "the opponent's colours are shown until the next move ends", EItemLasts::NextMoveEnd, 0,
     "shows the opponent's colours until the next move ends"},
    {EItemType::WARP, "Warp", "AItemWarp", '3', "sets it on an empty square",
     "the next ghost to stop there is sent to a random free square", EItemLasts::UntilFired, 0,
     "sends the next ghost to stop on that square to a random free one"},
    {EItemType::PROHIBIT, "Prohibit", "AItemProhibit", '4', "closes an empty square", "no ghost may move there",
     EItemLasts::RestOfMatch, 0, "no ghost may move onto that square"},
    {EItemType::DISPEL, "Dispel", "AItemDispel", '5', "clears a marked square", "the square's Warp or Prohibit is gone",
     EItemLasts::AtOnce, 0, "clears a Warp or a Prohibit"},
    {EItemType::TIE, "Tie", "AItemTie", '6', "puts it on one of your ghosts", "an attack on it is blocked",
     EItemLasts::RestOfMatch, 0, "an attack on your tied ghost is blocked"},
    {EItemType::SACRIFICE, "Sacrifice", "AItemSacrifice", '7', "puts it on one of your ghosts",
     "whoever takes it loses the attacker too", EItemLasts::UntilAttacked, 0,
     "whoever takes that ghost loses the attacker too"},
    {EItemType::SPY, "Spy", "AItemSpy", '8', "puts it on one of your ghosts", "you are told when it is attacked",
     EItemLasts::UntilAttacked, 0, "you are told when that ghost is attacked"},
};

// The entry of an item type; null for a value outside 0 to 7.
const FItemInfo* Find(int32 ItemType);
// The help's line of an item, its number of moves filled in ("in effect for 6 moves").
FString HelpText(const FItemInfo& Item);
} // namespace ItemCatalog
