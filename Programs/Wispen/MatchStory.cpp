#include "MatchStory.h"
#include "BoardView.h"

namespace
{
using EKind = FMatchEvent::EKind;

const char* ColourName(int32 Colour) { return Colour == 0 ? "blue" : Colour == 1 ? "red" : "unknown"; }

FString MoveWords(const FMatchEvent& E)
{
    const FString From = FMatchStory::SquareName(E.From), To = FMatchStory::SquareName(E.To);
    FString Text = (E.bLocal ? "You moved " : "The opponent moved ") + From + " → " + To;
    if (E.TakenColour >= 0)
        Text += FString::Printf(E.bLocal ? " and took the opponent's %s ghost on %s" : " and took your %s ghost on %s",
                                ColourName(E.TakenColour), *To);
    return Text;
}

FString BlockedWords(const FMatchEvent& E)
{
    const FString Attack = FMatchStory::SquareName(E.From) + " → " + FMatchStory::SquareName(E.To);
    return E.bLocal ? "Your attack " + Attack + " was blocked: the opponent's ghost there is tied"
                    : "The opponent's attack " + Attack + " was blocked: your ghost there is tied";
}

FString ReachWords(const FMatchEvent& E)
{
    if (!E.bReach)
        return FString();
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

FString EndWords(const FMatchEvent& E)
{
    const FString Goal = FMatchStory::SquareName(E.To);
    switch (E.Win)
    {
    case FMatchEvent::EWin::TookBlue:
        return E.bLocal ? "You win: you took all four of the opponent's blue ghosts"
                        : "You lose: the opponent took all four of your blue ghosts";
    case FMatchEvent::EWin::LostRed:
        return E.bLocal ? "You win: the opponent took all four of your red ghosts"
                        : "You lose: you took all four of the opponent's red ghosts";
    case FMatchEvent::EWin::Goal:
        return E.bLocal ? "You win: your blue ghost left through the goal at " + Goal
                        : "You lose: the opponent's blue ghost left through the goal at " + Goal;
    }
    return E.bLocal ? "You win" : "You lose";
}
} // namespace

FString FMatchStory::SquareName(const FMatchEvent::FSquare& Square)
{
    return FBoardView::SquareName(Square.Column, Square.Row);
}

FString FMatchStory::Words(const FMatchEvent& E)
{
    switch (E.Kind)
    {
    case EKind::Phase:
        if (E.Phase == ENetworkSequence::Arranging)
            return "Arrange your ghosts: Enter on one of them, then Enter on another swaps them";
        if (E.Phase == ENetworkSequence::Game)
            return E.bLocal ? "The match begins: you move first" : "The match begins: the opponent moves first";
        return FString();
    case EKind::Move: return MoveWords(E);
    case EKind::Blocked: return BlockedWords(E);
    case EKind::Reach: return ReachWords(E);
    case EKind::End: return EndWords(E);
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
            const bool bNew = E.bReach && (!Last.bReach || Last.Reach != E.Reach);
            Last = E;
            if (!bNew)
                continue;
        }
        if (E.Kind == EKind::End)
            Outcome = EndWords(E);
        if (FString Text = Words(E); !Text.IsEmpty())
            Told.Add(std::move(Text));
    }
    return Told;
}
