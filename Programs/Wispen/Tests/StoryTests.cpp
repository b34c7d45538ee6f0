// The story's words for the director's events, each kind in a table, with the reach told once
// and the opponent's colours kept secret.
#include "MatchStory.h"
#include <gtest/gtest.h>

namespace
{
using EKind = FMatchEvent::EKind;

FMatchEvent Event(EKind Kind, bool bLocal, FMatchEvent::FSquare From = {}, FMatchEvent::FSquare To = {})
{
    FMatchEvent E;
    E.Kind = Kind;
    E.bLocal = bLocal;
    E.From = From;
    E.To = To;
    return E;
}
FMatchEvent Taking(FMatchEvent E, int32 Colour)
{
    E.TakenColour = Colour;
    return E;
}
FMatchEvent Reach(bool bLocal, bool bReach, EReachReason Reason)
{
    FMatchEvent E = Event(EKind::Reach, bLocal);
    E.bReach = bReach;
    E.Reach = Reason;
    return E;
}
FMatchEvent End(bool bLocalWon, FMatchEvent::EWin Win, FMatchEvent::FSquare Goal = {})
{
    FMatchEvent E = Event(EKind::End, bLocalWon, {}, Goal);
    E.Win = Win;
    return E;
}
FMatchEvent Phase(ENetworkSequence P, bool bLocalFirst = false)
{
    FMatchEvent E = Event(EKind::Phase, bLocalFirst);
    E.Phase = P;
    return E;
}
} // namespace

TEST(StoryWords, EachKindOfEvent)
{
    struct FCase
    {
        FMatchEvent Event;
        const char* Words;
    };
    // Squares: c5 is column 2, row 4; b5 column 1, row 4; h1 column 7, row 0; a6 column 0, row 5.
    const FCase Cases[] = {
        {Phase(ENetworkSequence::Arranging),
         "Arrange your ghosts: Enter on one of them, then Enter on another swaps them"},
        {Phase(ENetworkSequence::Game, true), "The match begins: you move first"},
        {Phase(ENetworkSequence::Game, false), "The match begins: the opponent moves first"},
        {Phase(ENetworkSequence::Summons), ""},
        // The same move of player 2's ghost, on player 2's machine and on player 1's.
        {Event(EKind::Move, true, {2, 4}, {1, 4}), "You moved c5 → b5"},
        {Event(EKind::Move, false, {2, 4}, {1, 4}), "The opponent moved c5 → b5"},
        {Taking(Event(EKind::Move, true, {2, 4}, {2, 3}), 1),
         "You moved c5 → c4 and took the opponent's red ghost on c4"},
        {Taking(Event(EKind::Move, false, {2, 4}, {2, 3}), 1),
         "The opponent moved c5 → c4 and took your red ghost on c4"},
        {Taking(Event(EKind::Move, false, {0, 1}, {0, 0}), 0),
         "The opponent moved a2 → a1 and took your blue ghost on a1"},
        {Event(EKind::Blocked, true, {2, 3}, {2, 4}),
         "Your attack c4 → c5 was blocked: the opponent's ghost there is tied"},
        {Event(EKind::Blocked, false, {2, 4}, {2, 3}),
         "The opponent's attack c5 → c4 was blocked: your ghost there is tied"},
        {Reach(true, true, EReachReason::GetBlue), "You have a reach: take one more blue ghost and you win"},
        {Reach(true, true, EReachReason::GetRed), "You have a reach: lose one more red ghost and you win"},
        {Reach(true, true, EReachReason::GoalBlue), "You have a reach: your blue ghost is next to a goal"},
        {Reach(true, true, EReachReason::GoalRed), "You have a reach: your red ghost is next to a goal"},
        {Reach(false, true, EReachReason::GetBlue),
         "The opponent has a reach: one more of your blue ghosts and they win"},
        {Reach(false, true, EReachReason::GetRed),
         "The opponent has a reach: if they lose one more red ghost, they win"},
        // The colour of the opponent's ghost next to a goal is theirs to know.
        {Reach(false, true, EReachReason::GoalBlue), "The opponent has a reach: one of their ghosts is next to a goal"},
        {Reach(false, true, EReachReason::GoalRed), "The opponent has a reach: one of their ghosts is next to a goal"},
        {Reach(true, false, EReachReason::GetBlue), ""},
        {End(true, FMatchEvent::EWin::TookBlue), "You win: you took all four of the opponent's blue ghosts"},
        {End(false, FMatchEvent::EWin::TookBlue), "You lose: the opponent took all four of your blue ghosts"},
        {End(true, FMatchEvent::EWin::LostRed), "You win: the opponent took all four of your red ghosts"},
        {End(false, FMatchEvent::EWin::LostRed), "You lose: you took all four of the opponent's red ghosts"},
        {End(true, FMatchEvent::EWin::Goal, {0, 5}), "You win: your blue ghost left through the goal at a6"},
        {End(false, FMatchEvent::EWin::Goal, {7, 0}),
         "You lose: the opponent's blue ghost left through the goal at h1"},
    };
    for (const FCase& C : Cases)
        EXPECT_EQ(std::string(*FMatchStory::Words(C.Event)), C.Words);
}

TEST(StoryWords, AReachIsToldWhenItBeginsOrChangesAndTheEndIsTheResult)
{
    FMatchStory Story;
    const TArray<FMatchEvent> Turns = {
        Reach(true, false, EReachReason::None),     Reach(false, false, EReachReason::None),
        Reach(true, true, EReachReason::GetBlue),   Reach(false, false, EReachReason::None),   // told
        Reach(true, true, EReachReason::GetBlue),   Reach(false, true, EReachReason::GoalRed), // theirs told
        Reach(true, true, EReachReason::GoalBlue),  Reach(false, true, EReachReason::GoalRed), // mine changed
        Reach(true, false, EReachReason::GoalBlue), Reach(false, true, EReachReason::GoalRed), // lost: nothing
        Reach(true, true, EReachReason::GoalBlue),  Reach(false, true, EReachReason::GoalRed), // again: told
    };
    TArray<FString> Told = Story.Tell(Turns);
    const std::vector<std::string> Expected = {
        "You have a reach: take one more blue ghost and you win",
        "The opponent has a reach: one of their ghosts is next to a goal",
        "You have a reach: your blue ghost is next to a goal",
        "You have a reach: your blue ghost is next to a goal",
    };
    ASSERT_EQ(Told.Num(), int32(Expected.size()));
    for (size_t I = 0; I < Expected.size(); ++I)
        EXPECT_EQ(std::string(*Told[int32(I)]), Expected[I]);
    EXPECT_TRUE(Story.Result().IsEmpty());
    Story.Tell({End(false, FMatchEvent::EWin::LostRed)});
    EXPECT_EQ(std::string(*Story.Result()), "You lose: you took all four of the opponent's red ghosts");
}
