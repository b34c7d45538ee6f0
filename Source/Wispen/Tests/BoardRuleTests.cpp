#include "GameManagerFixture.h"
#include <random>

// Ghost ids: player 1 holds 0-7 (rows 0 and 1), player 2 8-15 (rows 4 and 5); even ids blue, odd red.

namespace
{
// The same board seen from player 1's machine (true) and from player 2's (false).
class BoardRuleSideTest : public GameManagerTest, public ::testing::WithParamInterface<bool>
{
protected:
    BoardRuleSideTest() : GameManagerTest(GetParam()) {}

    void Swap(int32 C1, int32 R1, int32 C2, int32 R2) { std::swap(Cell(C1, R1)->GhostActor, Cell(C2, R2)->GhostActor); }
    // Puts the cursor on a cell as the selection would show it.
    void CursorOn(int32 C, int32 R)
    {
        Board->SetAllHighlights(ESquareHighlightType::SH_None);
        GM->CursorCell = Cell(C, R);
        Cell(C, R)->SquareActor->Highlight(ESquareHighlightType::SH_Selected);
    }
};

const char* SideName(const ::testing::TestParamInfo<bool>& Info) { return Info.param ? "Player1" : "Player2"; }
} // namespace

// The first own ghost is the first in board order, whatever its id.
TEST_P(BoardRuleSideTest, SelectionStartsOnTheFirstOwnGhostInBoardOrderNotTheLowestId)
{
    // The first and last ghost of the local player's first row swap places.
    const int32 Row = bSide ? 0 : 4;
    Swap(2, Row, 5, Row);
    const int32 FirstId = GhostAt(2, Row)->GhostId;
    ASSERT_EQ(FirstId, bSide ? 3 : 11);

    GM->StartGhostSelection(1);
    EXPECT_EQ(CursorAt(), FString::Printf("2,%d", Row));
    EXPECT_EQ(SelectedSquares(), TArray<FString>{FString::Printf("2,%d", Row)});
}

// Beside the own-side goal: the goal is left as it was, the free square and the own ghost are shown.
TEST_P(BoardRuleSideTest, ShowingTheMovableCellsLeavesTheOwnGoalAlone)
{
    const int32 Row = bSide ? 0 : 5, Inward = bSide ? 1 : 4;
    Place(bSide ? 3 : 15, 1, Row); // the last ghost of the home row

    GM->SelectionMode = 1;
    GM->SelectionState = 1;
    CursorOn(1, Row);
    FBoardEvents::Log.Empty();

    GM->OnInputYes_Implementation();
    ASSERT_EQ(GM->SelectionState, 2);
    const int32 GoalId = SquareId(0, Row);
    EXPECT_EQ(Highlight(0, Row), ESquareHighlightType::SH_None);
    EXPECT_TRUE(FBoardEvents::Matching(FString::Printf("sq%d:", GoalId)).Num() == 0);
    EXPECT_EQ(Highlight(1, Inward), ESquareHighlightType::SH_Movable);
    EXPECT_EQ(Highlight(2, Row), ESquareHighlightType::SH_NotMovable); // the own ghost next in the row
    EXPECT_EQ(Highlight(1, Row), ESquareHighlightType::SH_Selected);
}

// Player 1 wins on the goals of type 5 (row 5), player 2 on those of type 4 (row 0), on either machine.
TEST_P(BoardRuleSideTest, AGoalWinsForThePlayerWhoseGoalTypeItHasWhateverTheSide)
{
    struct FRow
    {
        const char* What;
        int32 GhostId;
        int32 Column;
        int32 Row;
        int32 Winner;
    };
    const FRow Rows[] = {
        {"player 1's blue ghost on (0,5)", 0, 0, 5, 1},  {"player 1's blue ghost on (7,5)", 2, 7, 5, 1},
        {"player 1's blue ghost on (0,0)", 0, 0, 0, -1}, {"player 2's blue ghost on (7,0)", 8, 7, 0, 2},
        {"player 2's blue ghost on (0,0)", 10, 0, 0, 2}, {"player 2's blue ghost on (7,5)", 8, 7, 5, -1},
    };
    for (const FRow& R : Rows)
        for (bool bLocalMovedLast : {false, true})
        {
            ACellActor* Home = Board->FindCellOfGhost(R.GhostId);
            Place(R.GhostId, R.Column, R.Row);
            int32 Winner = -1, Loser = -1;
            const bool bEnded = GM->CheckGameEnd(Winner, Loser, bLocalMovedLast);
            EXPECT_EQ(bEnded, R.Winner != -1) << R.What;
            EXPECT_EQ(Winner, R.Winner) << R.What;
            EXPECT_EQ(Loser, R.Winner == -1 ? -1 : 3 - R.Winner) << R.What;
            Place(R.GhostId, Home->SquareActor->Column, Home->SquareActor->Row);
        }
}

INSTANTIATE_TEST_SUITE_P(Sides, BoardRuleSideTest, ::testing::Values(true, false), SideName);

// A reach by captures: exactly three blue captures (one short of four), or three or more red losses.
TEST_F(GameManagerTest, ReachByCountsHasItsBoundaries)
{
    struct FRow
    {
        int32 KillBlue;
        int32 DeathRed;
        bool bReach;
        EReachReason Reason;
    };
    const FRow Rows[] = {
        {2, 0, false, EReachReason::None},   {3, 0, true, EReachReason::GetBlue}, {4, 0, false, EReachReason::None},
        {0, 2, false, EReachReason::None},   {0, 3, true, EReachReason::GetRed},  {0, 4, true, EReachReason::GetRed},
        {3, 3, true, EReachReason::GetBlue}, {4, 3, true, EReachReason::GetRed},
    };
    // No ghost stands next to a goal on the start board, so only the counts can give a reach.
    for (const FRow& R : Rows)
    {
        APlayerBattleState* P1 = GM->Player1BattleState;
        P1->KillBlueNum = R.KillBlue;
        P1->DeathRedNum = R.DeathRed;
        P1->ReachReason = EReachReason::None;
        bool bP1 = false, bP2 = true;
        EXPECT_EQ(GM->CheckReach(bP1, bP2), R.bReach) << R.KillBlue << " blue, " << R.DeathRed << " red";
        EXPECT_EQ(bP1, R.bReach) << R.KillBlue << " blue, " << R.DeathRed << " red";
        EXPECT_FALSE(bP2);
        EXPECT_EQ(P1->ReachReason, R.Reason) << R.KillBlue << " blue, " << R.DeathRed << " red";
    }
}

// Capture counting by the victim's colour code: 0 blue, 1 red.
TEST_F(GameManagerTest, CapturesCountTheVictimsColourCode)
{
    struct FRow
    {
        int32 Color;
        std::array<int32, 4> Mover;  // player 2's KillRed, KillBlue, DeathRed, DeathBlue
        std::array<int32, 4> Victim; // player 1's
    };
    const FRow Rows[] = {
        {0, {0, 1, 0, 0}, {0, 0, 0, 1}},
        {1, {1, 0, 0, 0}, {0, 0, 1, 0}},
    };
    AGhostActor* Victim = Board->FindGhost(0);
    for (const FRow& R : Rows)
    {
        for (APlayerBattleState* S : {GM->Player1BattleState, GM->Player2BattleState})
            S->KillRedNum = S->KillBlueNum = S->DeathRedNum = S->DeathBlueNum = 0;
        Place(8, 3, 3);
        Place(0, 3, 2);
        Victim->Color = R.Color;
        GM->MoveGhost(SquareId(3, 3), SquareId(3, 2), true);
        const APlayerBattleState* P1 = GM->Player1BattleState;
        const APlayerBattleState* P2 = GM->Player2BattleState;
        EXPECT_EQ((std::array<int32, 4>{P2->KillRedNum, P2->KillBlueNum, P2->DeathRedNum, P2->DeathBlueNum}), R.Mover)
            << "colour " << R.Color;
        EXPECT_EQ((std::array<int32, 4>{P1->KillRedNum, P1->KillBlueNum, P1->DeathRedNum, P1->DeathBlueNum}), R.Victim)
            << "colour " << R.Color;
        Place(8, 2, 4);
        Cell(2, 0)->GhostActor = Victim; // back home after its capture
    }
}

TEST_F(GameManagerTest, AVictimWhoseColourIsNeitherBlueNorRedCountsForNoOne)
{
    Place(8, 3, 3);
    Place(0, 3, 2);
    Board->FindGhost(0)->Color = 2;
    GM->MoveGhost(SquareId(3, 3), SquareId(3, 2), true);
    for (const APlayerBattleState* S : {GM->Player1BattleState, GM->Player2BattleState})
        EXPECT_EQ((std::array<int32, 4>{S->KillRedNum, S->KillBlueNum, S->DeathRedNum, S->DeathBlueNum}),
                  (std::array<int32, 4>{0, 0, 0, 0}));
    EXPECT_EQ(GhostAt(3, 2)->GhostId, 8); // the capture itself happens
}

// A received arrangement gives each named ghost the colour paired with it, pair by pair.
TEST_F(GameManagerTest, AReceivedArrangementColoursTheNamedGhostsInPairOrder)
{
    FBoardEvents::Log.Empty();
    GM->ApplyArrangement({{1, 12}, {0, 9}, {1, 8}, {0, 15}, {1, 10}, {0, 10}});
    const std::pair<int32, int32> Expected[] = {{8, 1}, {9, 0}, {10, 0}, {12, 1}, {15, 0}, {11, 1}, {13, 1}, {14, 0}};
    for (auto [Id, Color] : Expected)
        EXPECT_EQ(Board->FindGhost(Id)->Color, Color) << "ghost " << Id;
    EXPECT_EQ(FBoardEvents::Matching("gh"),
              (TArray<FString>{"gh12:OnChangeColor 1 0 0", "gh9:OnChangeColor 0 0 1", "gh8:OnChangeColor 1 0 0",
                               "gh15:OnChangeColor 0 0 1", "gh10:OnChangeColor 1 0 0", "gh10:OnChangeColor 0 0 1"}));
}

// The summons deal the colours along the shuffled list: the shuffle is the standard library's
// (entry k swaps with one drawn uniformly from 0 to k), and the deal follows the list it made.
// All sixteen ghosts are given to player 1 here, so that a deal along the board order could not
// pass by chance.
TEST_F(GameManagerTest, ColoursAreDealtAlongTheShuffledListNotTheBoardOrder)
{
    for (ACellActor* C : Board->Cells)
        if (C->GhostActor)
            C->GhostActor->OwnerPlayerId = 1;
    TArray<AGhostActor*> Ghosts = Board->GetGhostsOfPlayer(1); // board order
    TArray<int32> Ids;
    for (AGhostActor* G : Ghosts)
        Ids.Add(G->GhostId);
    constexpr uint32 Seed = 20240611;
    std::mt19937 Generator(Seed);
    BoardRules::Shuffle(Ghosts, Generator);
    std::mt19937 Again(Seed);
    for (size_t K = 1; K < Ids.size(); ++K)
    {
        std::uniform_int_distribution<size_t> Pick(0, K);
        std::swap(Ids[K], Ids[Pick(Again)]);
    }
    ASSERT_EQ(Ghosts.Num(), 16);
    for (int32 I = 0; I < Ids.Num(); ++I)
        ASSERT_EQ(Ghosts[I]->GhostId, Ids[I]) << "position " << I;
    ASSERT_NE(Ids, (TArray<int32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));

    FBoardEvents::Log.Empty();
    Board->DealColours(Ghosts);
    for (int32 I = 0; I < Ids.Num(); ++I)
    {
        EXPECT_EQ(Board->FindGhost(Ids[I])->Color, I % 2) << "position " << I << ", ghost " << Ids[I];
        EXPECT_EQ(FBoardEvents::Matching(FString::Printf("gh%d:OnChangeColor", Ids[I])).Num(), 1);
    }
}

// The exchange of the arrangement: choosing, cancelling and exchanging, as the keys drive it.
// Keys: Y yes, N no, L left (column + 1 on player 1's side), S the selection restarted after the
// exchanged ghost's animation, D every ghost deselected as the move phase begins.
TEST_F(GameManagerTest, ArrangementExchangesAndCancelsRaiseTheirSelectionEvents)
{
    struct FRow
    {
        const char* Keys;
        TArray<FString> Events; // selection events of the ghosts, in order
        TArray<FString> Sent;
    };
    const FRow Rows[] = {
        {"YLY", {"gh0:OnSelected true"}, {"select 0", "exchange 0 1"}},
        {"YY", {"gh0:OnSelected true", "gh0:OnDeselected true"}, {"select 0", "deselect 0"}},
        {"YN", {"gh0:OnSelected true", "gh0:OnDeselected true"}, {"select 0", "deselect 0"}},
        // The exchanged ghost stands under the cursor again and is selected anew, not deselected.
        {"YLYSY", {"gh0:OnSelected true", "gh0:OnSelected true"}, {"select 0", "exchange 0 1", "select 0"}},
        // Nothing is left selected after an exchange: the start of play deselects no ghost.
        {"YLYSD", {"gh0:OnSelected true"}, {"select 0", "exchange 0 1"}},
    };
    for (const FRow& R : Rows)
    {
        // Ghosts 0 and 1 back on (2,0) and (3,0), nothing selected.
        if (GhostAt(2, 0)->GhostId != 0)
            std::swap(Cell(2, 0)->GhostActor, Cell(3, 0)->GhostActor);
        for (AGhostActor* G : Board->GetAllGhosts())
            G->IsSelected = false;
        Board->SetAllHighlights(ESquareHighlightType::SH_None);
        GM->CursorCell = nullptr;
        GM->InputActive = true;
        GM->StartGhostSelection(0);
        FBoardEvents::Log.Empty();
        Sent.Empty();
        for (const char* K = R.Keys; *K; ++K)
            switch (*K)
            {
            case 'Y': GM->OnInputYes_Implementation(); break;
            case 'N': GM->OnInputNo_Implementation(); break;
            case 'L': GM->OnInputLeft_Implementation(); break;
            case 'S':
                GM->StartGhostSelection(0);
                GM->InputActive = true;
                break;
            case 'D': Board->DeselectAllGhosts(); break;
            }
        TArray<FString> Events;
        for (const FString& L : FBoardEvents::Matching("gh"))
            if (L.Contains("Selected"))
                Events.Add(L);
        EXPECT_EQ(Events, R.Events) << R.Keys;
        EXPECT_EQ(Sent, R.Sent) << R.Keys;
    }
}
