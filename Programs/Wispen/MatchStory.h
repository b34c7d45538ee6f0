#pragma once
#include "Containers.h"
#include "MatchEvent.h"
#include "UnrealString.h"

// The player's story of the match in plain words: the one home of its wordings. Told from the
// match director's events (the moves of both sides with their squares, captures, blocked
// attacks, reaches, inputs the rules refused, an item put away, the end with its reason) and
// from the items in effect as the watch sees them; item names and what they do come from the
// item table (ItemCatalog). The opponent's secrets stay secret: a reach of theirs next to a goal
// does not say the colour of the ghost, and their Sacrifice and Spy do not say which ghost.
class FMatchStory
{
public:
    // The sentences for these events, in order. A reach is told when it begins or its reason
    // changes, not at every turn.
    TArray<FString> Tell(const TArray<FMatchEvent>& Events);
    // How the match ended, with its reason ("You win: ..."), or empty while it goes on.
    const FString& Result() const { return Outcome; }

    // The sentence for one event; empty when it tells nothing.
    static FString Words(const FMatchEvent& Event);
    // A square's name as the board shows it: "a1" is column 0, row 0.
    static FString SquareName(const FMatchEvent::FSquare& Square);

    // An item in effect: its type, whether the local player used it, the square it marks or on
    // which its ghost stands (empty when unknown), and the moves a Steal has left.
    struct FItemSeen
    {
        int32 Type = -1;
        bool bMine = false;
        FString Where;
        int32 Moves = -1;
    };
    // How an item in effect ended: for a Warp that fired, the square its ghost was sent to
    // (empty: it was dispelled); for a dispelled item, whether the local player dispelled it.
    struct FItemEnd
    {
        FString SentTo;
        bool bByMe = false;
    };
    static FString ItemStarted(const FItemSeen& Item);
    static FString ItemEnded(const FItemSeen& Item, const FItemEnd& How);
    // The item's entry in the status ("Prohibit d3 (opponent's)").
    static FString ItemInEffect(const FItemSeen& Item);
    // What the local player is asked to do while aiming the item.
    static FString Aiming(int32 ItemType);

private:
    FMatchEvent Reaches[2]; // the last reach told: the opponent's, the local player's
    FString Outcome;
};
