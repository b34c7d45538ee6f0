/*
 * Turns match events and items in effect into English sentences for the player. Tell is the one
 * entry that keeps state: it holds back repeated reaches, stores the sentence for the end in
 * Outcome, and passes each event it lets through to Words, which picks a helper by the event's
 * kind. Words answers with an empty string when an event has nothing to tell, and Tell drops it.
 * Wordings are chosen from the local player's side, by bLocal on an event and bMine on an item.
 */
#include "MatchStory.h"
#include "Battle/Item/ItemCatalog.h"
#include "BoardView.h"

namespace
{
using EKind = FMatchEvent::EKind;
using BoardRules::ERefusal;

// Any value but 0 and 1 gives "unknown", so the result can go straight to a %s.
const char* ColourName(int32 Colour) { return Colour == 0 ? "blue" : Colour == 1 ? "red" : "unknown"; }

FString MoveWords(const FMatchEvent& E)
{
    const FString From = FMatchStory::SquareName(E.From), To = FMatchStory::SquareName(E.To);
    FString Text = (E.bLocal ? "You moved " : "The opponent moved ") + From + " → " + To;
    // A negative TakenColour means nothing was captured. With bLocal set and TakenColour 1, a move
    // from a1 to a2 ends in " and took the opponent's red ghost on a2". Both formats take the
    // colour, then the square, so they can share one argument list.
    if (E.TakenColour >= 0)
        Text += FString::Printf(E.bLocal ? " and took the opponent's %s ghost on %s" : " and took your %s ghost on %s",
                                ColourName(E.TakenColour), *To);
    return Text;
}

// bLocal names the attacker here, so the tied ghost belongs to the other side.
FString BlockedWords(const FMatchEvent& E)
{
    const FString Attack = FMatchStory::SquareName(E.From) + " → " + FMatchStory::SquareName(E.To);
    return E.bLocal ? "Your attack " + Attack + " was blocked: the opponent's ghost there is tied"
                    : "The opponent's attack " + Attack + " was blocked: your ghost there is tied";
}

FString ReachWords(const FMatchEvent& E)
{
    // An event without bReach reports that no reach stands. It gives no sentence, but Tell still
    // records it.
    if (!E.bReach)
        return FString();
    // Each case of the inner switch returns, so only the opponent's reaches get to the switch
    // below.
    if (E.bLocal)
        switch (E.Reach)
        {
        case EReachReason::GetBlue: return "You have a reach: take one more blue ghost and you win";
        case EReachReason::GetRed: return "You have a reach: lose one more red ghost and you win";
        case EReachReason::GoalBlue: return "You have a reach: your blue ghost is next to a goal";
        case EReachReason::GoalRed: return "You have a reach: your red ghost is next to a goal";
        default: return "You have a reach";
        }
    switch (E.Reach)
    {
    case EReachReason::GetBlue: return "The opponent has a reach: one more of your blue ghosts and they win";
    case EReachReason::GetRed: return "The opponent has a reach: if they lose one more red ghost, they win";
    case EReachReason::GoalBlue:
    case EReachReason::GoalRed: return "The opponent has a reach: one of their ghosts is next to a goal";
    default: return "The opponent has a reach";
    }
}

// bLocal means that the local player won. E.To is put into the sentence only for a win through a
// goal.
FString EndWords(const FMatchEvent& E)
{
    const FString Goal = FMatchStory::SquareName(E.To);
    switch (E.Win)
    {
    case FMatchEvent::EWin::TookBlue:
        return E.bLocal ? "You win: you took all four of the opponent's blue ghosts"
                        : "You lose: the opponent took all four of your blue ghosts";
    // The winner is the side whose red ghosts were taken, so the taker named in each sentence is
    // the loser.
    case FMatchEvent::EWin::LostRed:
        return E.bLocal ? "You win: the opponent took all four of your red ghosts"
                        : "You lose: you took all four of the opponent's red ghosts";
    case FMatchEvent::EWin::Goal:
        return E.bLocal ? "You win: your blue ghost left through the goal at " + Goal
                        : "You lose: the opponent's blue ghost left through the goal at " + Goal;
    case FMatchEvent::EWin::None: break;
    }
    // Even without a reason the text is not empty. FMatchWatch::ReadTurn depends on this, because
    // it takes a non-empty result as the sign that the match is over.
    return E.bLocal ? "You win" : "You lose";
}

// Why the rules refused a local input, one wording per refusal: a step or a selection on a
// square, an item's cursor step or target, or the choice of an item. Refusals a player cannot
// meet (the peer's commands) and a step past the board's edge tell nothing.
FString RefusalWords(const FMatchEvent& E)
{
    const FString At = FMatchStory::SquareName(E.To);
    // Looked up before the switch for every refusal, including those whose sentence names no item,
    // so NameOf is also called with whatever E.Item holds then.
    const FString Item = ItemCatalog::NameOf(E.Item);
    switch (E.Why)
    {
    case ERefusal::Filler: return At + " is a filler square: no ghost goes there";
    case ERefusal::NotNeighbour: return FString("A ghost moves one step: up, down, left or right");
    case ERefusal::OwnGhost: return "Your own ghost stands on " + At;
    case ERefusal::OwnGoal: return At + " is your own goal: your ghosts never enter it";
    case ERefusal::OpponentGoalForRed: return "A red ghost may not enter the opponent's goal at " + At;
    case ERefusal::Prohibited:
        // The row is dereferenced without a test, so the item table must keep an entry for
        // PROHIBIT.
        return At + " is prohibited: " + ItemCatalog::WordsOf(*ItemCatalog::Find(int32(EItemType::PROHIBIT)));
    case ERefusal::NoGhost: return "No ghost of yours stands on " + At;
    case ERefusal::NotOwnGhost: return "The ghost on " + At + " is the opponent's: choose one of yours";
    case ERefusal::NotField: return At + " is not a square of the field: " + Item + " cannot go there";
    case ERefusal::Occupied: return Item + " needs an empty square: a ghost stands on " + At;
    case ERefusal::Marked: return Item + " needs a square without a mark: " + At + " has one";
    case ERefusal::Unmarked:
        return Item + " needs a marked square: " + At + " has no " + ItemCatalog::NameOf(int32(EItemType::WARP)) +
               " or " + ItemCatalog::NameOf(int32(EItemType::PROHIBIT));
    case ERefusal::MarkRefused:
    {
        // The event does not carry the mark that is in the way, so it is inferred from the refused
        // item: a refused Sacrifice names a Spy, anything else names a Sacrifice.
        const EItemType Other = E.Item == int32(EItemType::SACRIFICE) ? EItemType::SPY : EItemType::SACRIFICE;
        return "The ghost on " + At + " carries a " + ItemCatalog::NameOf(int32(Other)) + ": " + Item +
               " cannot go on it";
    }
    case ERefusal::NotTheirTurn: return Item + " can be chosen on your turn only";
    case ERefusal::ItemBeingAimed:
        return Item + " must wait: finish the item you are aiming first (Enter uses it, Esc puts it away)";
    case ERefusal::MatchOver: return "The match is over: " + Item + " can no longer be chosen";
    // The silent refusals are listed instead of using a default, so a compiler that warns about
    // unhandled enumerators can point out a newly added one.
    case ERefusal::None:
    case ERefusal::NoSquare:
    case ERefusal::SameGhost:
    case ERefusal::ArrangementOver:
    case ERefusal::UnknownItem: break;
    }
    return FString();
}

// FMatchWatch::See fills in Where for the opponent's ghosts too, so the square stays hidden only
// because the wordings leave it out. ItemStarted and ItemInEffect ask here; ItemEnded makes the
// same choice through bMine.
bool IsSecret(const FMatchStory::FItemSeen& Item)
{
    return !Item.bMine && (Item.Type == int32(EItemType::SACRIFICE) || Item.Type == int32(EItemType::SPY));
}
} // namespace

FString FMatchStory::SquareName(const FMatchEvent::FSquare& Square)
{
    return FBoardView::SquareName(Square.Column, Square.Row);
}

// Keeps no memory: a reach is worded each time it is passed in, and only Tell holds back repeats.
FString FMatchStory::Words(const FMatchEvent& E)
{
    switch (E.Kind)
    {
    case EKind::Phase:
        if (E.Phase == ENetworkSequence::Arranging)
            return "Arrange your ghosts: Enter on one of them, then Enter on another swaps them";
        // For this phase bLocal says who moves first. Phases other than these two give an empty
        // string.
        if (E.Phase == ENetworkSequence::Game)
            return E.bLocal ? "The match begins: you move first" : "The match begins: the opponent moves first";
        return FString();
    case EKind::Move: return MoveWords(E);
    case EKind::Blocked: return BlockedWords(E);
    case EKind::Reach: return ReachWords(E);
    case EKind::End: return EndWords(E);
    case EKind::Refused: return RefusalWords(E);
    case EKind::PutAway: return ItemCatalog::NameOf(E.Item) + " put away";
    }
    return FString();
}

TArray<FString> FMatchStory::Tell(const TArray<FMatchEvent>& Events)
{
    TArray<FString> Told;
    for (const FMatchEvent& E : Events)
    {
        if (E.Kind == EKind::Reach)
        {
            FMatchEvent& Last = Reaches[E.bLocal ? 1 : 0];
            // For one side, GetBlue is told, GetBlue again is not, and a change to GetRed is told.
            const bool bNew = E.bReach && (!Last.bReach || Last.Reach != E.Reach);
            // Stored even when nothing is told. Without recording the end of a reach, the same
            // reach coming back later would look like a repeat and stay silent.
            Last = E;
            if (!bNew)
                continue;
        }
        // Kept apart from the returned sentences, so that Result can still give the ending after
        // this call.
        if (E.Kind == EKind::End)
            Outcome = EndWords(E);
        if (FString Text = Words(E); !Text.IsEmpty())
            Told.Add(std::move(Text));
    }
    return Told;
}

// "You used Warp on g4: the next ghost ...". A ghost item names the ghost's square, unless it is
// the opponent's Sacrifice or Spy.
FString FMatchStory::ItemStarted(const FItemSeen& Item)
{
    const FItemInfo* Info = ItemCatalog::Find(Item.Type);
    // A type without a table row has no description to add, so the sentence stops after the name.
    if (!Info)
        return (Item.bMine ? "You used " : "The opponent used ") + ItemCatalog::NameOf(Item.Type);
    // Stays empty for an item aimed at neither a square nor an own ghost; the name is then
    // followed directly by the colon.
    FString On;
    if (BoardRules::TargetOf(Item.Type) == BoardRules::EItemTarget::Square)
        On = " on " + Item.Where;
    else if (BoardRules::TargetOf(Item.Type) == BoardRules::EItemTarget::OwnGhost)
        On = IsSecret(Item) ? FString(" on one of their ghosts")
                            : (Item.bMine ? " on your ghost on " : " on their ghost on ") + Item.Where;
    return (Item.bMine ? "You used " : "The opponent used ") + FString(Info->Name) + On + ": " +
           ItemCatalog::WordsOf(*Info, Item.bMine, Item.Moves);
}

// Item is the last state seen before the item went, so Where is the last known square. How matters
// only to Warp and Prohibit.
FString FMatchStory::ItemEnded(const FItemSeen& Item, const FItemEnd& How)
{
    const FString Name = ItemCatalog::NameOf(Item.Type);
    const FString Whose = Item.bMine ? "Your " : "The opponent's ";
    const FString By = How.bByMe ? "you" : "the opponent";
    switch (static_cast<EItemType>(Item.Type))
    {
    case EItemType::VISUALIZE:
        return Item.bMine ? "Your " + Name + " ended: the opponent's colours are hidden again"
                          : "The opponent's " + Name + " ended";
    case EItemType::WARP:
        // With Where "g4" and SentTo "b2" the Warp sent the ghost from g4 to b2; with SentTo empty
        // the sentence names who dispelled it.
        return How.SentTo.IsEmpty() ? "The " + Name + " on " + Item.Where + " was dispelled by " + By
                                    : "The " + Name + " on " + Item.Where + " sent the ghost there to " + How.SentTo;
    case EItemType::PROHIBIT: return Item.Where + " is open again: " + By + " dispelled the " + Name;
    case EItemType::SACRIFICE:
        return Item.bMine ? "Your sacrificed ghost on " + Item.Where + " was taken: its attacker is gone too"
                          : FString("The opponent's sacrificed ghost was taken: its attacker is gone too");
    case EItemType::SPY:
        return Item.bMine ? "Your spied ghost on " + Item.Where + " was attacked"
                          : FString("The opponent's spied ghost was attacked");
    default: return Whose + Name + " ended";
    }
}

// A Steal with 2 moves left ends in "2 more moves", with 1 in "1 more move", and with 0 in "its
// last move".
FString FMatchStory::ItemInEffect(const FItemSeen& Item)
{
    const FString Owner = Item.bMine ? " (yours)" : " (opponent's)";
    const FString Name = ItemCatalog::NameOf(Item.Type);
    // A Steal at 0 ends at the end of the move being made.
    if (Item.Type == int32(EItemType::STEAL))
        return Item.Moves > 0
                   ? FString::Printf("%s%s, %d more move%s", *Name, *Owner, Item.Moves, Item.Moves == 1 ? "" : "s")
                   : Name + Owner + ", its last move";
    // These go without a square: a Visualize marks none, and a secret item must not give its ghost
    // away.
    if (Item.Type == int32(EItemType::VISUALIZE) || IsSecret(Item))
        return Name + Owner;
    return Name + " " + Item.Where + Owner;
}

FString FMatchStory::Aiming(int32 ItemType)
{
    const FItemInfo* Info = ItemCatalog::Find(ItemType);
    // An item that is unknown or has no aiming text gets the short form, without the key hints.
    if (!Info || !Info->Aiming)
        return "Using " + ItemCatalog::NameOf(ItemType);
    return FString("Aiming ") + Info->Name + ": Enter " + Info->Aiming + "; w/a/s/d move, Esc cancels";
}
