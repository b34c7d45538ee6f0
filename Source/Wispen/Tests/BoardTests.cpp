/*
 * Checks how the board manager builds a board, summons ghosts onto it, answers lookups and tears
 * everything down again. Each test gets a fresh world, and most results are read from the actors
 * themselves or from the text log into which their events are written. That log is shared by all
 * tests, so it has to be emptied before the step whose events are compared. The board has to be
 * created before ghosts are summoned, because they are attached to its cells.
 */
#include "BoardTestContent.h"
#include "Engine.h"
#include <ctime>

namespace
{
class Board : public ::testing::Test
{
protected:
    // The log outlives a single test, so it is emptied once the level is built; a test then starts
    // without events of an earlier one.
    Board() : W(BoardTestLevel()) { FBoardEvents::Log.Empty(); }
    ABoardManager* BM() { return FirstActor<ABoardManager>(W); }
    // Only for coordinates on a created board: FindCell gives null for others, and the result is
    // used unchecked.
    ASquareActor* SquareAt(int32 C, int32 R) { return BM()->FindCell(C, R)->SquareActor; }
    // Empties the log at the end, so a test that starts from here compares only the events it
    // raises itself.
    void BuildAndSummon(bool isPlayer1Side = true)
    {
        BM()->CreateBoard(isPlayer1Side);
        BM()->SummonPlayer1Ghosts(1, ECharacterType::CT_Lio, isPlayer1Side);
        BM()->SummonPlayer2Ghosts(2, ECharacterType::CT_Vos, isPlayer1Side);
        FBoardEvents::Log.Empty();
    }
    FTestWorld W;
};
} // namespace

TEST_F(Board, CreateBoardLaysOutTypesIdsAndCreationEvents)
{
    BM()->CreateBoard(true);
    ASSERT_EQ(BM()->Cells.Num(), 48);
    struct FRow
    {
        int32 Column, Row, Id, Type;
        const char* Event; // creation event other than the highlight, or ""
    };
    // Ids run row by row with eight columns to a row: id = row * 8 + column, so (3,4) is 4 * 8 + 3
    // = 35.
    const FRow Rows[] = {
        {0, 0, 0, ESquareType::SQ_GoalPlayer1Side, "OnSetAsGoal true"},
        {1, 0, 1, ESquareType::SQ_Normal, "OnSetAsGoalBefore true"},
        {2, 0, 2, ESquareType::SQ_StartPlayer1, ""},
        {0, 1, 8, ESquareType::SQ_Dummy, "OnSetAsDummy"},
        {1, 1, 9, ESquareType::SQ_Normal, ""},
        {3, 4, 35, ESquareType::SQ_StartPlayer2, ""},
        {6, 5, 46, ESquareType::SQ_Normal, "OnSetAsGoalBefore false"},
        {7, 5, 47, ESquareType::SQ_GoalPlayer2Side, "OnSetAsGoal false"},
    };
    for (const FRow& R : Rows)
    {
        ASquareActor* S = SquareAt(R.Column, R.Row);
        EXPECT_EQ(S->SquareId, R.Id);
        EXPECT_EQ(S->SquareType, R.Type) << R.Column << "," << R.Row;
        // The whole list is compared, so the highlight reset must come before the goal or dummy
        // event, and a square without such an event must raise nothing more.
        TArray<FString> Expected{Sq(S) + "OnHighlighted 0"};
        if (*R.Event)
            Expected.Add(Sq(S) + R.Event);
        EXPECT_EQ(FBoardEvents::Matching(Sq(S)), Expected);
    }
    int32 Counts[6] = {};
    for (ACellActor* Cell : BM()->Cells)
        ++Counts[Cell->SquareActor->SquareType];
    EXPECT_EQ(Counts[ESquareType::SQ_Dummy], 8);
    EXPECT_EQ(Counts[ESquareType::SQ_StartPlayer1], 8);
    EXPECT_EQ(Counts[ESquareType::SQ_StartPlayer2], 8);
    EXPECT_EQ(Counts[ESquareType::SQ_GoalPlayer1Side] + Counts[ESquareType::SQ_GoalPlayer2Side], 4);

    ACellActor* Cell = BM()->FindCell(3, 2);
    EXPECT_EQ(Cell->GetAttachParentActor(), BM());
    // Columns run along X and rows along Y, 100 units apart: column 3 and row 2 give (300, 200).
    EXPECT_EQ(Cell->GetRelativeLocation(), FVector(300, 200, 0));
    EXPECT_EQ(Cell->SquareActor->GetAttachParentActor(), Cell);
}

TEST_F(Board, GoalFlagsFollowTheLocalSide)
{
    // Seen from player 2's side the flag turns round: it is true for row 5, the local home row,
    // and false for row 0. Last() skips the highlight event raised before it.
    BM()->CreateBoard(false);
    EXPECT_EQ(FBoardEvents::Matching(Sq(SquareAt(0, 0))).Last(), Sq(SquareAt(0, 0)) + "OnSetAsGoal false");
    EXPECT_EQ(FBoardEvents::Matching(Sq(SquareAt(7, 5))).Last(), Sq(SquareAt(7, 5)) + "OnSetAsGoal true");
    EXPECT_EQ(FBoardEvents::Matching(Sq(SquareAt(1, 5))).Last(), Sq(SquareAt(1, 5)) + "OnSetAsGoalBefore true");
}

TEST_F(Board, SummonsNumberTurnAndColourTheGhosts)
{
    BM()->CreateBoard(true);
    BM()->SummonPlayer2Ghosts(2, ECharacterType::CT_Vos, true); // before player 1: still from 8
    BM()->SummonPlayer1Ghosts(1, ECharacterType::CT_Lio, true);
    for (int32 Row : {0, 1, 4, 5})
        for (int32 Column = 2; Column <= 5; ++Column)
        {
            AGhostActor* G = BM()->FindCell(Column, Row)->GhostActor;
            ASSERT_NE(G, nullptr);
            // The id follows from the square, not from the order of the summons: row 4, column 3
            // gives 8 + 3 - 2 = 9.
            const int32 Base = Row == 0 ? 0 : Row == 1 ? 4 : Row == 4 ? 8 : 12;
            EXPECT_EQ(G->GhostId, Base + Column - 2);
            EXPECT_EQ(G->OwnerPlayerId, Row < 2 ? 1 : 2);
            EXPECT_EQ(G->GetAttachParentActor(), BM()->FindCell(Column, Row));
            // The sign matters: a yaw of +180 is the same facing but would fail this comparison.
            EXPECT_NEAR(G->GetRelativeRotation().Yaw, Row < 2 ? -180.f : 0.f, 1e-3);
            const TArray<FString> Events = FBoardEvents::Matching(Gh(G));
            // Exactly one event under the final id means that the id is set before the colour is
            // dealt.
            ASSERT_EQ(Events.Num(), 1);
            EXPECT_EQ(Events[0], Gh(G) + (G->Color == 0 ? "OnChangeColor 0 0 1" : "OnChangeColor 1 0 0"));
        }
    // The character type is told right after spawning, before the ghost has its id.
    const TArray<FString> Types = FBoardEvents::Matching("gh-1:");
    ASSERT_EQ(Types.Num(), 16);
    // Player 2 was summoned first, so its character comes first in the log and player 1's last.
    EXPECT_EQ(Types[0], "gh-1:OnChangeCharacterType 1 false");
    EXPECT_EQ(Types[15], "gh-1:OnChangeCharacterType 0 true");
    for (int32 Player : {1, 2})
    {
        int32 Blue = 0;
        for (AGhostActor* G : BM()->GetGhostsOfPlayer(Player))
            Blue += G->Color == 0 ? 1 : 0;
        EXPECT_EQ(Blue, 4);
    }
}

// Online both machines summon in the same second. Each player's colours come from the system's
// random source, so two boards summoned within one second do not get equal layouts (with the
// clock's second as the seed all twenty pairs would be equal); each side still has four of each.
TEST_F(Board, BoardsSummonedInTheSameSecondGetTheirOwnColours)
{
    // A second manager in the same world stands in for the other machine; it is spawned bare, so
    // its margin and classes are set by hand.
    ABoardManager* Other = W.Spawn<ABoardManager>();
    Other->SquareMargin = 100.f;
    Other->CellBlueprint = ACellActor::StaticClass();
    Other->SquareBlueprint = TestSquareClass();
    Other->GhostBlueprint = TestGhostClass();
    // The colours of a player's ghosts in board order, and the number of blue ones.
    const auto Layout = [](ABoardManager* B, int32 Player, int32& Blue) {
        FString Colours;
        Blue = 0;
        for (AGhostActor* G : B->GetGhostsOfPlayer(Player))
        {
            Colours += G->Color == 0 ? "b" : "r";
            Blue += G->Color == 0 ? 1 : 0;
        }
        return Colours;
    };
    int32 Pairs = 0, Equal = 0;
    // Attempts that cross a second are dropped, so up to 100 are allowed to collect 20 pairs. Each
    // one rebuilds both boards, and the length of 8 below shows that no ghosts of the previous
    // attempt are counted.
    for (int32 Attempt = 0; Attempt < 100 && Pairs < 20; ++Attempt)
    {
        const std::time_t Before = std::time(nullptr);
        BM()->CreateBoard(true);
        Other->CreateBoard(false);
        BM()->SummonPlayer1Ghosts(1, ECharacterType::CT_Lio, true);
        Other->SummonPlayer2Ghosts(2, ECharacterType::CT_Vos, false);
        if (std::time(nullptr) != Before)
            continue; // the second changed between the two summons: not a pair
        int32 BlueA = 0, BlueB = 0;
        const FString A = Layout(BM(), 1, BlueA), B = Layout(Other, 2, BlueB);
        ASSERT_EQ(A.Len(), 8);
        ASSERT_EQ(B.Len(), 8);
        EXPECT_EQ(BlueA, 4) << *A;
        EXPECT_EQ(BlueB, 4) << *B;
        Equal += A == B ? 1 : 0;
        ++Pairs;
    }
    ASSERT_EQ(Pairs, 20);
    // Four blue among eight ghosts allow 70 layouts, so with even deals a pair matches by chance
    // once in 70, and about one run in four has at least one match. Hence the test only rules out
    // that all twenty are equal.
    EXPECT_LT(Equal, 20);
}

// A ghost whose spawn fails leaves its start square empty and its id unused; the ghosts after it
// keep the ids of their squares.
TEST_F(Board, AFailedSpawnDoesNotShiftTheIdsAfterIt)
{
    // The third ghost of player 1 makes the class abstract for exactly one spawn; the error the
    // failed spawn reports makes it concrete again.
    static int32 Spawned = 0;
    // Static, so both lambdas can use it without a capture; the first one names it inside its own
    // initializer but runs only when a ghost is spawned.
    static UClass* const Flaky =
        TContentClass<AGhostActor>("BP_FlakyGhost").On("OnChangeCharacterType", [](AGhostActor*, ECharacterType, bool) {
            // The event follows each successful spawn, so the third one, ghost 2, sets the flag
            // and the spawn of ghost 3 is the one that fails.
            if (++Spawned == 3)
                Flaky->ClassFlags |= CLASS_Abstract;
        });
    // The counter is static too and would keep its value if the test were repeated in one process.
    Spawned = 0;
    GEngine->OnMessageAdded = [](const FOnScreenMessage&) { Flaky->ClassFlags &= ~uint32(CLASS_Abstract); };
    BM()->GhostBlueprint = Flaky;
    BM()->CreateBoard(true);
    BM()->SummonPlayer1Ghosts(1, ECharacterType::CT_Lio, true);
    // The engine object is shared with other tests, so the handler is removed before any check can
    // leave this test.
    GEngine->OnMessageAdded = nullptr;

    const int32 Expected[2][4] = {{0, 1, 2, -1}, {4, 5, 6, 7}}; // rows 0 and 1, columns 2 to 5; -1 empty
    for (int32 Row = 0; Row < 2; ++Row)
        for (int32 Column = 2; Column <= 5; ++Column)
        {
            const AGhostActor* G = BM()->FindCell(Column, Row)->GhostActor;
            EXPECT_EQ(G ? G->GhostId : -1, Expected[Row][Column - 2]) << Column << "," << Row;
        }
    EXPECT_EQ(W.MessageTexts(), TArray<FString>{"[ERROR] SummonGhosts: cannot spawn ghost 3 on square 5"});
}

TEST_F(Board, ColourAndSelectionFlagsRaiseTheirEvents)
{
    BuildAndSummon();
    AGhostActor* G3 = BM()->FindGhost(3);
    // Colour 2 is stored but raises no event, and the unknown id 99 is ignored, so only the change
    // to 1 is logged.
    BM()->SetGhostColor(3, 2);
    EXPECT_EQ(G3->Color, 2);
    BM()->SetGhostColor(3, 1);
    BM()->SetGhostColor(99, 0);
    EXPECT_EQ(FBoardEvents::Log, TArray<FString>{"gh3:OnChangeColor 1 0 0"});

    FBoardEvents::Log.Empty();
    BM()->DeselectAllGhosts();  // nothing selected: no event
    BM()->DeselectGhostById(4); // not selected: still an event
    BM()->SelectGhostById(5);
    BM()->SelectGhostById(99);
    EXPECT_TRUE(BM()->FindGhost(5)->IsSelected);
    BM()->DeselectAllGhosts();
    EXPECT_FALSE(BM()->FindGhost(5)->IsSelected);
    // Deselecting by id raises the event whatever the flag says, while deselecting all reaches
    // only ghosts whose flag is set, here ghost 5.
    EXPECT_EQ(FBoardEvents::Log,
              (TArray<FString>{"gh4:OnDeselected true", "gh5:OnSelected true", "gh5:OnDeselected true"}));

    BM()->SetAllHighlights(ESquareHighlightType::SH_Movable);
    for (ACellActor* Cell : BM()->Cells)
        EXPECT_EQ(Cell->SquareActor->HighlightType, ESquareHighlightType::SH_Movable);
    EXPECT_EQ(FBoardEvents::Matching("sq47:").Last(), "sq47:OnHighlighted 2");
}

TEST_F(Board, LookupsFollowBoardOrder)
{
    BuildAndSummon();
    // Without a range check (8,0) would work out to id 8, which is the cell (0,1).
    EXPECT_EQ(BM()->FindCell(8, 0), nullptr);
    EXPECT_EQ(BM()->FindCell(0, 6), nullptr);
    EXPECT_EQ(BM()->FindCell(-1, 0), nullptr);
    // Square 0 is (0,0) and 47 is (7,5), so the distance is 7 + 5 = 12.
    EXPECT_EQ(BM()->GetManhattanDistance(0, 47), 12);
    EXPECT_EQ(BM()->GetManhattanDistance(10, 11), 1);
    const TArray<ACellActor*> Goals = BM()->GetGoalCells();
    EXPECT_EQ(Goals, (TArray<ACellActor*>{BM()->FindCell(0, 0), BM()->FindCell(7, 0), BM()->FindCell(0, 5),
                                          BM()->FindCell(7, 5)}));
    const TArray<AGhostActor*> All = BM()->GetAllGhosts();
    ASSERT_EQ(All.Num(), 16);
    // Both the ids and the list run row by row, so position and id agree on a freshly summoned
    // board.
    for (int32 I = 0; I < 16; ++I)
        EXPECT_EQ(All[I]->GhostId, I);
}

TEST_F(Board, MovementFinishedIsRelayedToTheDelegate)
{
    BuildAndSummon();
    AGhostActor* G = BM()->FindGhost(0);
    EXPECT_EQ(G->GetMovementPattern(), (AGhostActor::FMovementPattern{{1, 0, 1}, {0, 2, 0}, {1, 0, 1}}));
    // The function is looked up by its name as text, so renaming it shows up here at run time and
    // not when compiling.
    EXPECT_EQ(CallFunctionByName<void(AGhostActor*)>(G, FName("OnGhostMovementFinished"), G), ECallResult::Ran);
}

TEST_F(Board, EndPlayDestroysEverythingItSpawned)
{
    BuildAndSummon();
    // Weak pointers, taken before the destruction, can tell afterwards that their actors are gone.
    TWeakObjectPtr<ACellActor> Cell(BM()->Cells[10]);
    TWeakObjectPtr<AGhostActor> Ghost(BM()->FindGhost(0));
    TWeakObjectPtr<ASquareActor> Square(BM()->Cells[10]->SquareActor);
    // Kept in a local because the manager's cell list is still read after Destroy, when a new
    // search of the world could not be relied on to find it.
    ABoardManager* Board = BM();
    Board->Destroy();
    EXPECT_FALSE(Cell.IsValid());
    EXPECT_FALSE(Ghost.IsValid());
    EXPECT_FALSE(Square.IsValid());
    EXPECT_EQ(Board->Cells.Num(), 0);
    TArray<AActor*> Left;
    UGameplayStatics::GetAllActorsOfClass(W.World(), ACellActor::StaticClass(), Left);
    EXPECT_EQ(Left.Num(), 0);

    // A board that was never created ends without destroying anything.
    ABoardManager* Empty = W.Spawn<ABoardManager>();
    // Counted with the empty manager already in the world, so the drop by one is the manager
    // itself.
    const int32 Before = W.World()->GetActors().Num();
    Empty->Destroy();
    EXPECT_EQ(W.World()->GetActors().Num(), Before - 1);
}
