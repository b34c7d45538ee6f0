#include "GameManagerFixture.h"

using EH = ESquareHighlightType;

TEST_F(GameManagerTest, InputOperationsDoNothingWhileInputIsOff)
{
    GM->StartGhostSelection(0);
    GM->InputActive = false;
    const FString Cursor = CursorAt();
    FBoardEvents::Log.Empty();
    GM->OnInputUp_Implementation();
    GM->OnInputDown_Implementation();
    GM->OnInputLeft_Implementation();
    GM->OnInputRight_Implementation();
    GM->OnInputYes_Implementation();
    GM->OnInputNo_Implementation();
    EXPECT_EQ(CursorAt(), Cursor);
    EXPECT_EQ(GM->SelectionState, 1);
    EXPECT_TRUE(FBoardEvents::Log.Num() == 0);
    EXPECT_TRUE(Sent.Num() == 0);
}

TEST_F(GameManagerTest, StartSelectionPutsTheCursorOnTheFirstOwnGhost)
{
    GM->StartGhostSelection(1);
    EXPECT_EQ(CursorAt(), "2,0");
    EXPECT_EQ(GM->SelectionMode, 1);
    EXPECT_EQ(GM->SelectionState, 1);
    EXPECT_EQ(SelectedSquares(), TArray<FString>{"2,0"});

    // An empty cursor cell stays the cursor; an opponent's ghost under it sends it home.
    GM->CursorCell = Cell(3, 2);
    GM->StartGhostSelection(1);
    EXPECT_EQ(CursorAt(), "3,2");
    GM->CursorCell = Cell(3, 4);
    GM->StartGhostSelection(1);
    EXPECT_EQ(CursorAt(), "2,0");
}

TEST_F(GameManagerTest, DirectionsLeadTowardTheOpponentAndRefuseForbiddenSquares)
{
    GM->StartGhostSelection(0);
    GM->CursorCell = Cell(3, 2);
    struct FStep
    {
        std::function<void(AWispenGameManager*)> Op;
        const char* Expected;
    };
    const FStep Steps[] = {
        {[](AWispenGameManager* G) { G->OnInputUp_Implementation(); }, "3,3"}, // row + 1 on player 1's side
        {[](AWispenGameManager* G) { G->OnInputDown_Implementation(); }, "3,2"},
        {[](AWispenGameManager* G) { G->OnInputLeft_Implementation(); }, "4,2"}, // column + 1
        {[](AWispenGameManager* G) { G->OnInputRight_Implementation(); }, "3,2"},
    };
    for (const FStep& S : Steps)
    {
        S.Op(GM);
        EXPECT_EQ(CursorAt(), S.Expected);
        EXPECT_EQ(SelectedSquares(), TArray<FString>{S.Expected});
    }
    struct FRefusal
    {
        int32 C, R, Step;
        const char* Expected;
    };
    const FRefusal Cases[] = {
        {1, 0, 3, "1,0"}, // own-side goal (0,0)
        {1, 2, 3, "1,2"}, // dummy (0,2)
        {3, 5, 0, "3,5"}, // off the board
        {1, 5, 3, "0,5"}, // the other side's goal can be entered
    };
    for (const FRefusal& C : Cases)
    {
        GM->CursorCell = Cell(C.C, C.R);
        GM->MoveCursorOnBoard(C.Step);
        EXPECT_EQ(CursorAt(), C.Expected);
    }
}

TEST_F(GameManagerPlayer2Test, DirectionsAreMirroredOnPlayer2sSide)
{
    GM->StartGhostSelection(0);
    EXPECT_EQ(CursorAt(), "2,4");
    GM->CursorCell = Cell(3, 2);
    GM->OnInputUp_Implementation();
    EXPECT_EQ(CursorAt(), "3,1");
    GM->OnInputLeft_Implementation();
    EXPECT_EQ(CursorAt(), "2,1");
    GM->OnInputRight_Implementation();
    GM->OnInputDown_Implementation();
    EXPECT_EQ(CursorAt(), "3,2");
    // Player 2's own goal is on row 5.
    GM->CursorCell = Cell(1, 5);
    GM->MoveCursorOnBoard(3);
    EXPECT_EQ(CursorAt(), "1,5");
}

TEST_F(GameManagerTest, YesSelectsOnlyAnOwnGhostUnderAShownCursor)
{
    GM->StartGhostSelection(1);
    GM->CursorCell = Cell(3, 2); // empty
    GM->OnInputYes_Implementation();
    GM->CursorCell = Cell(3, 4); // opponent's
    GM->OnInputYes_Implementation();
    EXPECT_EQ(GM->SelectionState, 1);
    Board->SetAllHighlights(EH::SH_None); // cursor not shown
    GM->CursorCell = Cell(2, 1);
    GM->OnInputYes_Implementation();
    EXPECT_EQ(GM->SelectionState, 1);
    EXPECT_TRUE(Sent.Num() == 0);

    Cell(2, 1)->SquareActor->Highlight(EH::SH_Selected);
    GM->OnInputYes_Implementation();
    EXPECT_EQ(GM->SelectionState, 2);
    EXPECT_EQ(GM->SelectedCell, Cell(2, 1));
    EXPECT_TRUE(GhostAt(2, 1)->IsSelected);
    EXPECT_EQ(Sent, TArray<FString>{"select 4"});
    // Move mode shows the reachable cells: up is free, the sides hold own ghosts, down too.
    EXPECT_EQ(Highlight(2, 2), EH::SH_Movable);
    EXPECT_EQ(Highlight(1, 1), EH::SH_Movable);
    EXPECT_EQ(Highlight(3, 1), EH::SH_NotMovable);
    EXPECT_EQ(Highlight(2, 0), EH::SH_NotMovable);
}

TEST_F(GameManagerTest, MoveModeCursorStaysWithinThePattern)
{
    GM->StartGhostSelection(1);
    GM->CursorCell = Cell(3, 1);
    GM->OnInputYes_Implementation(); // ghost 5 at (3,1)
    ASSERT_EQ(GM->SelectionState, 2);
    GM->OnInputLeft_Implementation(); // (4,1) holds an own ghost
    EXPECT_EQ(CursorAt(), "3,1");
    GM->OnInputUp_Implementation(); // (3,2) free
    EXPECT_EQ(CursorAt(), "3,2");
    GM->OnInputLeft_Implementation(); // diagonal of the ghost: not reachable
    EXPECT_EQ(CursorAt(), "3,2");
    GM->OnInputUp_Implementation(); // two steps away
    EXPECT_EQ(CursorAt(), "3,2");
    GM->OnInputDown_Implementation(); // back onto the ghost's cell
    EXPECT_EQ(CursorAt(), "3,1");
    EXPECT_EQ(Highlight(3, 1), EH::SH_Selected);
    EXPECT_EQ(Highlight(3, 2), EH::SH_Movable);
}

TEST_F(GameManagerTest, GoalsOpponentsAndProhibitedSquaresInMoveMode)
{
    // Blue ghost 2 and red ghost 3 next to player 2's goal at (7,5); an opponent at (6,3).
    Place(2, 6, 5);
    Place(3, 7, 4);
    Place(8, 6, 3);
    GM->StartGhostSelection(1);

    GM->CursorCell = Cell(6, 5);
    Cell(6, 5)->SquareActor->Highlight(EH::SH_Selected);
    GM->OnInputYes_Implementation();
    EXPECT_EQ(Highlight(7, 5), EH::SH_Movable); // blue may enter the goal
    GM->OnInputRight_Implementation();          // column - 1 on player 1's side: (5,5) holds ghost 13, enemy
    EXPECT_EQ(CursorAt(), "5,5");
    GM->OnInputLeft_Implementation();
    GM->OnInputLeft_Implementation();
    EXPECT_EQ(CursorAt(), "7,5");
    GM->OnInputNo_Implementation();

    GM->CursorCell = Cell(7, 4);
    GM->OnInputYes_Implementation();
    EXPECT_EQ(GM->SelectedCell, Cell(7, 4));
    EXPECT_EQ(Highlight(7, 5), EH::SH_NotMovable); // red may not
    GM->OnInputUp_Implementation();
    EXPECT_EQ(CursorAt(), "7,4");
    GM->OnInputNo_Implementation();

    // A prohibited neighbour is shown movable but skipped by the cursor.
    Place(4, 6, 2);
    Cell(6, 3)->GhostActor = nullptr;
    Cell(6, 3)->SquareActor->ItemOnSquare = EItemTypeOnSquare::PROHIBIT;
    GM->CursorCell = Cell(6, 2);
    GM->OnInputYes_Implementation();
    EXPECT_EQ(GM->SelectedCell, Cell(6, 2));
    EXPECT_EQ(Highlight(6, 3), EH::SH_Movable);
    GM->OnInputUp_Implementation();
    EXPECT_EQ(CursorAt(), "6,2");
}

TEST_F(GameManagerTest, CancelWithYesOrNoReturnsToChoosingAGhost)
{
    GM->StartGhostSelection(1);
    GM->CursorCell = Cell(2, 1);
    GM->OnInputYes_Implementation();
    GM->OnInputUp_Implementation();
    GM->OnInputNo_Implementation();
    EXPECT_EQ(GM->SelectionState, 1);
    EXPECT_EQ(CursorAt(), "2,1");
    EXPECT_EQ(SelectedSquares(), TArray<FString>{"2,1"});
    EXPECT_FALSE(GhostAt(2, 1)->IsSelected);
    GM->OnInputYes_Implementation(); // selects again
    EXPECT_EQ(GM->SelectionState, 2);
    GM->OnInputYes_Implementation(); // on the selected cell: cancel
    EXPECT_EQ(GM->SelectionState, 1);
    EXPECT_EQ(SelectedSquares(), TArray<FString>{"2,1"});
    EXPECT_EQ(Sent, (TArray<FString>{"select 4", "deselect 4", "select 4", "deselect 4"}));
}

TEST_F(GameManagerTest, ExchangeModeSwapsOwnGhostsOnly)
{
    GM->StartGhostSelection(0);
    GM->OnInputYes_Implementation(); // ghost 0 at (2,0)
    ASSERT_EQ(GM->SelectionState, 2);
    GM->CursorCell = Cell(3, 2); // empty
    GM->OnInputYes_Implementation();
    GM->CursorCell = Cell(3, 4); // opponent's
    GM->OnInputYes_Implementation();
    EXPECT_EQ(Sent, TArray<FString>{"select 0"});

    GM->CursorCell = Cell(5, 1); // ghost 7
    GM->OnInputYes_Implementation();
    EXPECT_EQ(GhostAt(2, 0)->GhostId, 7);
    EXPECT_EQ(GhostAt(5, 1)->GhostId, 0);
    EXPECT_FALSE(GhostAt(5, 1)->IsSelected);
    EXPECT_FALSE(GM->InputActive); // the local side's ghost was exchanged
    EXPECT_EQ(GM->SelectionState, 2);
    EXPECT_TRUE(SelectedSquares().Num() == 0);
    EXPECT_EQ(Sent, (TArray<FString>{"select 0", "exchange 0 7"}));
    EXPECT_EQ(FBoardEvents::Matching("gh0:OnMove"), TArray<FString>{"gh0:OnMove true false"});
}

// No in state 2 puts the cursor back on the selected ghost's cell, wherever the cursor had gone:
// that cell is the only one shown as the cursor, and the next step starts from it.
TEST_F(GameManagerTest, CancellingPutsTheCursorBackOnTheSelectedGhost)
{
    struct FCase
    {
        const char* What;
        int32 Mode;
        const char* Keys; // U up, L left, Y yes, N no
        const char* SelectedAt;
        const char* AwayAt; // where the cursor is before the No
        const char* NextAt; // after one more Up
    };
    const FCase Cases[] = {
        {"move mode: the cursor on a neighbour", 1, "UYU", "2,1", "2,2", "2,2"},
        {"exchange mode: the cursor three squares away", 0, "YUUL", "2,0", "3,2", "2,1"},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.What);
        GM->CursorCell = nullptr;
        Board->SetAllHighlights(EH::SH_None);
        GM->StartGhostSelection(C.Mode);
        for (const char* K = C.Keys; *K; ++K)
            switch (*K)
            {
            case 'U': GM->OnInputUp_Implementation(); break;
            case 'L': GM->OnInputLeft_Implementation(); break;
            case 'Y': GM->OnInputYes_Implementation(); break;
            }
        ASSERT_EQ(GM->SelectionState, 2);
        ASSERT_EQ(GM->SelectedCell, Board->FindCell(C.SelectedAt[0] - '0', C.SelectedAt[2] - '0'));
        ASSERT_EQ(CursorAt(), C.AwayAt);
        GM->OnInputNo_Implementation();
        EXPECT_EQ(GM->SelectionState, 1);
        EXPECT_EQ(CursorAt(), C.SelectedAt);
        EXPECT_EQ(SelectedSquares(), TArray<FString>{C.SelectedAt});
        GM->OnInputUp_Implementation();
        EXPECT_EQ(CursorAt(), C.NextAt);
    }
}
