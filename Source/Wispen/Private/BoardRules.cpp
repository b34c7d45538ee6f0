/*
 * Decides what is allowed on the board, using plain values and no actors. Each refusal function
 * runs its tests in a fixed order and returns the first reason that applies, or None when the
 * action is allowed. They build on one another: a move is checked for ownership and reach and then
 * goes through the same entry test as the cursor. Turn order, item targets and the nearness of a
 * win are judged here too.
 */
#include "BoardRules.h"
#include <cstdlib>

namespace BoardRules
{
// Codes 6 and 7 become normal squares here; what sets them apart is the creation event the board
// manager raises. A code outside 0 to 7, such as -1 or 8, gives a dummy square instead of reading
// past the table.
int32 SquareTypeOfLayoutCode(int32 Code)
{
    constexpr int32 Types[8] = {SQ_Dummy,        SQ_GoalPlayer1Side, SQ_GoalPlayer2Side, SQ_Normal,
                                SQ_StartPlayer1, SQ_StartPlayer2,    SQ_Normal,          SQ_Normal};
    return Code >= 0 && Code < 8 ? Types[Code] : SQ_Dummy;
}

// Steps along columns plus steps along rows: (1,2) to (3,1) is 2 + 1 = 3.
int32 Distance(FPosition A, FPosition B) { return std::abs(A.Column - B.Column) + std::abs(A.Row - B.Row); }

namespace
{
// Where the pattern's own cell lies in it: the first 2, rows first, as (column J, row I).
constexpr FPosition PatternCentre()
{
    for (int32 I = 0; I < PatternSize; ++I)
        for (int32 J = 0; J < PatternSize; ++J)
            if (MovementPattern[I][J] == 2)
                return {J, I};
    return {-1, -1};
}
} // namespace

// Turns a pattern entry into a board position by laying the pattern's centre on the ghost. With
// the centre at (1,1) and a ghost at (3,2), I = 0 and J = 1 give column 3, row 1. The result may
// lie off the board.
FPosition PatternPosition(FPosition Ghost, int32 I, int32 J)
{
    constexpr FPosition Centre = PatternCentre();
    return {Ghost.Column + J - Centre.Column, Ghost.Row + I - Centre.Row};
}

// The reverse of PatternPosition: for a centre at (1,1), a ghost at (3,2) and a target at (3,1) it
// reads I = 0, J = 1. Positions beyond the pattern return 1, the entry the callers treat as out of
// reach.
int32 PatternEntry(FPosition Ghost, FPosition At)
{
    constexpr FPosition Centre = PatternCentre();
    const int32 I = At.Row - Ghost.Row + Centre.Row, J = At.Column - Ghost.Column + Centre.Column;
    return I >= 0 && I < PatternSize && J >= 0 && J < PatternSize ? MovementPattern[I][J] : 1;
}

const char* RefusalName(ERefusal Why)
{
    switch (Why)
    {
    case ERefusal::None: return "allowed";
    case ERefusal::NoSquare: return "no such square";
    case ERefusal::Filler: return "a filler square";
    case ERefusal::NotNeighbour: return "not a neighbour";
    case ERefusal::OwnGhost: return "the mover's own ghost";
    case ERefusal::OwnGoal: return "the mover's own goal";
    case ERefusal::OpponentGoalForRed: return "a goal a red ghost may not enter";
    case ERefusal::Prohibited: return "prohibited";
    case ERefusal::NoGhost: return "no such ghost";
    case ERefusal::NotOwnGhost: return "not the player's own ghost";
    case ERefusal::SameGhost: return "the same ghost twice";
    case ERefusal::ArrangementOver: return "the arrangement is over";
    case ERefusal::NotTheirTurn: return "not the player's turn";
    case ERefusal::UnknownItem: return "no such item";
    case ERefusal::NotField: return "not a square of the field";
    case ERefusal::Occupied: return "a ghost stands there";
    case ERefusal::Marked: return "the square carries a mark";
    case ERefusal::Unmarked: return "the square carries no mark";
    case ERefusal::MarkRefused: return "the ghost's mark refuses this item";
    case ERefusal::ItemBeingAimed: return "another item is being aimed";
    case ERefusal::MatchOver: return "the match is over";
    }
    return "refused";
}

ERefusal SelectRefusal(const FSquare& At, int32 PlayerId)
{
    if (!At.bExists || !At.bGhost)
        return ERefusal::NoGhost;
    return At.GhostOwner == PlayerId ? ERefusal::None : ERefusal::NotOwnGhost;
}

// Looser than EntryRefusal: ghosts, marks and the opponent's goal do not stop a free cursor.
ERefusal FreeCursorRefusal(const FSquare& Target, bool bPlayer1)
{
    if (!Target.bExists)
        return ERefusal::NoSquare;
    if (IsFiller(Target.Type))
        return ERefusal::Filler;
    if (Target.Type == OwnGoalType(bPlayer1))
        return ERefusal::OwnGoal;
    return ERefusal::None;
}

// The order of the tests settles which reason is reported when several apply; a prohibited square
// holding the mover's own ghost gives OwnGhost. An opponent's ghost is no obstacle, since entering
// its square is an attack.
ERefusal EntryRefusal(const FSquare& Target, const FMover& Mover)
{
    if (!Target.bExists)
        return ERefusal::NoSquare;
    if (IsFiller(Target.Type))
        return ERefusal::Filler;
    if (Target.bGhost && Target.GhostOwner == Mover.PlayerId)
        return ERefusal::OwnGhost;
    if (Target.Type == OwnGoalType(Mover.bPlayer1))
        return ERefusal::OwnGoal;
    if (IsClosedToRed(Target.Type, Mover.bPlayer1, Mover.Color))
        return ERefusal::OpponentGoalForRed;
    if (IsProhibited(Target.Mark))
        return ERefusal::Prohibited;
    return ERefusal::None;
}

ERefusal CursorRefusal(int32 Entry, const FSquare& Target, const FMover& Mover)
{
    if (Entry == 1)
        return ERefusal::NotNeighbour;
    FSquare Candidate = Target;
    if (Entry == 2)
        Candidate.bGhost = false; // the selected ghost's own cell: it stands there itself
    return EntryRefusal(Candidate, Mover);
}

ERefusal MoveRefusal(const FSquare& From, const FSquare& To, int32 PlayerId, bool bPlayer1)
{
    if (!From.bExists || !To.bExists)
        return ERefusal::NoSquare;
    if (!From.bGhost)
        return ERefusal::NoGhost;
    if (From.GhostOwner != PlayerId)
        return ERefusal::NotOwnGhost;
    // Only the pattern's reachable entries are targets: its own cell would be no move at all.
    if (PatternEntry(From.At, To.At) != 0)
        return ERefusal::NotNeighbour;
    // The colour is taken from the ghost on the start square, because the test for goals closed to
    // red depends on it.
    return EntryRefusal(To, FMover{PlayerId, From.GhostColor, bPlayer1});
}

void FMoveRecord::Add(bool bPlayer1)
{
    ++(bPlayer1 ? MovesByPlayer1 : MovesByPlayer2);
    bLastByPlayer1 = bPlayer1;
}

// Player 1 opens. After that it is the turn of whoever did not make the last move, so the totals
// matter only for recognising the start: once player 1 has moved, this is false for player 1 and
// true for player 2.
bool FMoveRecord::IsTurnOf(bool bPlayer1) const
{
    if (MovesByPlayer1 + MovesByPlayer2 == 0)
        return bPlayer1;
    return bLastByPlayer1 != bPlayer1;
}

// Both ghosts must belong to the player, and A is judged before B. The arrangement ends with the
// player's own first move; the opponent's moves do not close it.
ERefusal ExchangeRefusal(const FSquare& A, const FSquare& B, int32 PlayerId, bool bPlayer1, const FMoveRecord& Moves)
{
    for (const FSquare* S : {&A, &B})
        if (const ERefusal Why = SelectRefusal(*S, PlayerId); Why != ERefusal::None)
            return Why;
    if (A.At == B.At)
        return ERefusal::SameGhost;
    if (Moves.HasMoved(bPlayer1))
        return ERefusal::ArrangementOver;
    return ERefusal::None;
}

ERefusal ItemCursorRefusal(const FSquare& Target)
{
    if (!Target.bExists)
        return ERefusal::NoSquare;
    return IsFieldSquare(Target.Type) ? ERefusal::None : ERefusal::NotField;
}

// Numbers that are no item also end up as None, so this cannot tell an unknown item from one
// without a target. ItemTargetRefusal checks the range before calling it.
EItemTarget TargetOf(int32 ItemType)
{
    switch (static_cast<EItemType>(ItemType))
    {
    case EItemType::WARP:
    case EItemType::PROHIBIT:
    case EItemType::DISPEL: return EItemTarget::Square;
    case EItemType::TIE:
    case EItemType::SACRIFICE:
    case EItemType::SPY: return EItemTarget::OwnGhost;
    default: return EItemTarget::None;
    }
}

ERefusal ItemTargetRefusal(int32 ItemType, const FSquare& Target, int32 UserId)
{
    // Must come before the switch below, where a type without a target is allowed at once. It
    // relies on SPY having the highest value of the enum.
    if (ItemType < 0 || ItemType > static_cast<int32>(EItemType::SPY))
        return ERefusal::UnknownItem;
    const EItemType Type = static_cast<EItemType>(ItemType);
    switch (TargetOf(ItemType))
    {
    case EItemTarget::None: return ERefusal::None;
    case EItemTarget::Square:
        if (!Target.bExists)
            return ERefusal::NoSquare;
        if (Type == EItemType::DISPEL) // any marked square, whatever stands on it
            return Target.Mark == EItemTypeOnSquare::NONE ? ERefusal::Unmarked : ERefusal::None;
        if (const ERefusal Why = ItemCursorRefusal(Target); Why != ERefusal::None)
            return Why;
        if (Target.bGhost)
            return ERefusal::Occupied;
        return Target.Mark == EItemTypeOnSquare::NONE ? ERefusal::None : ERefusal::Marked;
    case EItemTarget::OwnGhost:
        if (!Target.bExists || !Target.bGhost)
            return ERefusal::NoGhost;
        if (Target.GhostOwner != UserId)
            return ERefusal::NotOwnGhost;
        // Sacrifice and Spy exclude each other on one ghost, but a second item of the same kind is
        // accepted.
        if ((Type == EItemType::SACRIFICE && Target.GhostMark == EItemTypeOnGhost::SPY) ||
            (Type == EItemType::SPY && Target.GhostMark == EItemTypeOnGhost::SACRIFICE))
            return ERefusal::MarkRefused;
        return ERefusal::None; // Tie takes any mark and overwrites it
    }
    return ERefusal::None;
}

// Only a blue ghost of this player standing on the goal itself wins; GoalReach covers the step
// before that.
bool WinsOnGoal(const FSquare& Goal, int32 PlayerId, int32 GoalType)
{
    return Goal.bExists && Goal.Type == GoalType && Goal.bGhost && Goal.GhostOwner == PlayerId &&
           Goal.GhostColor == Blue;
}

// Reports a ghost exactly one step from the goal; one already on it has distance 0 and gives None.
// IsCounted has filtered the colours first, so what is not blue is reported as red.
EReachReason GoalReach(const FSquare& Ghost, const FSquare& Goal, int32 GoalType)
{
    if (!Ghost.bExists || !Ghost.bGhost || !IsCounted(Ghost.GhostColor) || !Goal.bExists || Goal.Type != GoalType ||
        Distance(Ghost.At, Goal.At) != 1)
        return EReachReason::None;
    return Ghost.GhostColor == Blue ? EReachReason::GoalBlue : EReachReason::GoalRed;
}

// Tells when one more capture would settle the match. With both limits at 4, KillBlue 3 gives
// GetBlue; DeathRed 3 gives GetRed unless the blue test has matched first.
EReachReason CountReach(int32 KillBlue, int32 DeathRed, int32 WinKillBlue, int32 WinDeathRed)
{
    if (KillBlue + 1 == WinKillBlue)
        return EReachReason::GetBlue;
    if (DeathRed >= WinDeathRed - 1)
        return EReachReason::GetRed;
    return EReachReason::None;
}
} // namespace BoardRules
