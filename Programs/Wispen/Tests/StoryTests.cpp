// The story's words for the director's events, each kind in a table, with the reach told once
// and the opponent's colours kept secret.
#include "MatchStory.h"
#include "Battle/Item/ItemCatalog.h"
#include "Screen.h"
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

// What the story says of each item, worked by hand from what the item does: the user's words or
// the other player's, the square of a square item, the ghost's square unless it is the
// opponent's Sacrifice or Spy.
TEST(StoryWords, EachItemsUseIsToldWithItsWords)
{
    using FSeen = FMatchStory::FItemSeen;
    struct FCase
    {
        FSeen Item;
        const char* Words;
    };
    const FCase Cases[] = {
        {{int32(EItemType::STEAL), true, "", 6}, "You used Steal: in effect for 6 moves"},
        {{int32(EItemType::STEAL), false, "", 2}, "The opponent used Steal: in effect for 2 moves"},
        {{int32(EItemType::VISUALIZE), true, "", -1},
         "You used Visualize: the opponent's colours are shown until the next move ends"},
        {{int32(EItemType::VISUALIZE), false, "", -1},
         "The opponent used Visualize: they see your colours until the next move ends"},
        {{int32(EItemType::WARP), true, "g4", -1},
         "You used Warp on g4: the next ghost to stop there is sent to a random free square"},
        {{int32(EItemType::PROHIBIT), false, "d3", -1}, "The opponent used Prohibit on d3: no ghost may move there"},
        {{int32(EItemType::TIE), true, "c2", -1}, "You used Tie on your ghost on c2: an attack on it is blocked"},
        {{int32(EItemType::TIE), false, "d5", -1},
         "The opponent used Tie on their ghost on d5: an attack on it is blocked"},
        {{int32(EItemType::SACRIFICE), true, "e2", -1},
         "You used Sacrifice on your ghost on e2: whoever takes it loses the attacker too"},
        {{int32(EItemType::SACRIFICE), false, "e5", -1},
         "The opponent used Sacrifice on one of their ghosts: whoever takes it loses the attacker too"},
        {{int32(EItemType::SPY), true, "f1", -1}, "You used Spy on your ghost on f1: you are told when it is attacked"},
        {{int32(EItemType::SPY), false, "f6", -1},
         "The opponent used Spy on one of their ghosts: they are told when it is attacked"},
    };
    for (const FCase& C : Cases)
        EXPECT_EQ(std::string(*FMatchStory::ItemStarted(C.Item)), C.Words);
    // A Steal's entry in the status counts the moves it has left; at 0 the move being made is its last.
    const std::pair<int32, const char*> Steals[] = {
        {6, "Steal (yours), 6 more moves"}, {1, "Steal (yours), 1 more move"}, {0, "Steal (yours), its last move"}};
    for (const auto& [Moves, Entry] : Steals)
        EXPECT_EQ(std::string(*FMatchStory::ItemInEffect({int32(EItemType::STEAL), true, "", Moves})), Entry);
    EXPECT_EQ(std::string(*FMatchStory::Aiming(int32(EItemType::WARP))),
              "Aiming Warp: Enter sets it on an empty square; w/a/s/d move, Esc cancels");
}

// The help's item lines and the story's words are the item table's: each line names the table's
// key and name, and says what Enter does and what the item does in the table's words.
TEST(StoryWords, TheHelpAndTheStoryReadTheItemTable)
{
    const std::vector<std::string> Help = FScreen::ItemHelpLines();
    ASSERT_EQ(Help.size(), std::size(ItemCatalog::Items));
    // Two rows worked by hand: Steal is used at once and lasts six moves; Warp is aimed.
    EXPECT_EQ(Help[0], "  1 Steal          used at once; in effect for 6 moves");
    EXPECT_EQ(
        Help[2],
        "  3 Warp           Enter sets it on an empty square; the next ghost to stop there is sent to a random free "
        "square");
    const std::vector<std::string> All = FScreen::HelpLines();
    for (size_t I = 0; I < Help.size(); ++I)
    {
        const FItemInfo& Item = ItemCatalog::Items[I];
        SCOPED_TRACE(Item.Name);
        const std::string Words = std::string(*ItemCatalog::WordsOf(Item));
        EXPECT_EQ(Help[I].rfind(std::string("  ") + Item.Key + " " + Item.Name + " ", 0), 0u) << Help[I];
        EXPECT_NE(Help[I].find(Item.Aiming ? std::string("Enter ") + Item.Aiming : "used at once"), std::string::npos);
        EXPECT_NE(Help[I].find(Words), std::string::npos) << Help[I];
        EXPECT_NE(std::find(All.begin(), All.end(), Help[I]), All.end()); // the help shows it
        for (const bool bMine : {true, false})
        {
            const std::string Told = std::string(*FMatchStory::ItemStarted({int32(Item.Type), bMine, "c3", -1}));
            EXPECT_NE(Told.find(Item.Name), std::string::npos) << Told;
            EXPECT_NE(Told.find(std::string(*ItemCatalog::WordsOf(Item, bMine))), std::string::npos) << Told;
        }
        if (Item.Aiming)
        {
            EXPECT_NE(std::string(*FMatchStory::Aiming(int32(Item.Type))).find(Item.Aiming), std::string::npos);
        }
    }
    // The rules' win numbers, not copies of them.
    EXPECT_NE(std::find(All.begin(), All.end(), "Winning: take 4 of the opponent's blue ghosts, lose your 4 red ones,"),
              All.end());
}
