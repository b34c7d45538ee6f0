#pragma once
#include "BoardRules.h"
#include "CoreTypes.h"
#include "WispenTypes.h"

// Something that happened in the match, as the level's content saw it: plain data that the
// front end tells in words. Squares are columns and rows of the board ("a1" is column 0, row 0).
struct FMatchEvent
{
    enum class EKind : uint8
    {
        Phase,   // a phase began; at the first turn bLocal says whether the local player moves first
        Move,    // a ghost moved From -> To; TakenColour >= 0: it took a ghost of that colour on To
        Blocked, // an attack From -> To was taken over by a Tie: nothing moved
        Reach,   // after a move: whether a player is one step from winning, and why (Reach)
        End,     // the match is over: bLocal when the local player won, Win says why, To the goal
        Refused, // the rules refused a local input (Why): a step or a selection on To, the aimed
                 // Item's cursor step or target on To, or choosing Item (To off the board)
        PutAway, // the local player cancelled the Item being aimed
    };
    using EWin = BoardRules::EWin;
    struct FSquare
    {
        int32 Column = -1;
        int32 Row = -1;
        bool operator==(const FSquare&) const = default;
    };

    EKind Kind = EKind::Move;
    // Move and Blocked: the mover is the local player's; Reach: the local player's reach; End: the local player won.
    bool bLocal = false;
    FSquare From, To;
    int32 TakenColour = -1; // 0 blue, 1 red
    ENetworkSequence Phase = ENetworkSequence::Initial;
    bool bReach = false;
    EReachReason Reach = EReachReason::None;
    EWin Win = EWin::TookBlue;
    BoardRules::ERefusal Why = BoardRules::ERefusal::None;
    int32 Item = -1; // an item type, or -1
};
