/*
 * Plays the items that act on a square, Warp, Prohibit and Dispel, and checks what they leave on
 * the board. A local use is chosen, aimed by directions from the first own ghost and confirmed,
 * and its message is read from Sent; a received use names its square and value directly. Warp and
 * Prohibit then leave a mark on the square and an entry in the item list, which a later move end
 * or a Dispel works on. The tests follow the mark, the list, the ghosts' places and the logged
 * content events together, since a use has to keep them in step.
 */
#include "ItemTestContent.h"
#include <climits>

namespace
{
using D = EDirectionU;

class ItemSquareTest : public ItemTest
{
protected:
    // The free squares of types 1 to 3 in board order, as a warp sees them.
    TArray<FString> FreeSquares()
    {
        // Board order matters here: a warp's value picks an index into this list, so another order
        // would name another square for the same value.
        TArray<FString> Out;
        for (ACellActor* C : Board->Cells)
        {
            const int32 T = C->SquareActor->SquareType;
            if (!C->GhostActor && T >= ESquareType::SQ_Normal && T <= ESquareType::SQ_StartPlayer2)
                Out.Add(At(C));
        }
        return Out;
    }
    FString WhereIs(int32 GhostId) { return At(Board->FindCellOfGhost(GhostId)); }
    // The move cursor, selecting the ghost on (C,R) in move mode and pressing Up once.
    FString MoveCursorUpFrom(int32 C, int32 R)
    {
        // Input may still be off after an earlier move, and the cursor cell and its highlight are
        // set by hand so that the cursor need not walk to the ghost.
        GM->InputActive = true;
        GM->StartGhostSelection(1);
        GM->CursorCell = Cell(C, R);
        Cell(C, R)->SquareActor->Highlight(ESquareHighlightType::SH_Selected);
        GM->OnInputYes_Implementation();
        GM->OnInputUp_Implementation();
        // Read before the No input, so the answer shows what Up alone did: from (2,1) it is "2,2"
        // when the step is taken and "2,1" when it is refused.
        const FString At = CursorAt();
        GM->OnInputNo_Implementation();
        return At;
    }
};

// The same Warp on the user's machine (Received false) and on the peer's.
struct FWarpCase
{
    bool bReceived;
    int32 RandomValue;  // for a received use; a local use draws its own
    bool bCaptureFirst; // one ghost fewer: 21 candidates
    const char* Destination;
};

// GoogleTest finds this overload through the namespace of the parameter and prints its text for a
// case instead of the raw bytes of the struct.
void PrintTo(const FWarpCase& C, std::ostream* OS) { *OS << (C.bReceived ? "received " : "local ") << C.RandomValue; }

class ItemWarpTest : public ItemSquareTest, public ::testing::WithParamInterface<FWarpCase>
{};
} // namespace

TEST(ItemWarpIndexTest, TheRandomValueIsSignExtendedAndReadUnsigned)
{
    // -1 widened to 64 bits and read unsigned is 2^64 - 1, which leaves 15 when divided by 21; a
    // 32-bit reading would leave 3. A plain signed remainder would turn the negative values into
    // negative indices.
    struct
    {
        int32 Value, Candidates, Index;
    } const Cases[] = {{45, 20, 5}, {-1, 21, 15}, {0, 20, 0}, {INT32_MIN, 20, 8}, {INT32_MAX, 36, 19}};
    for (const auto& C : Cases)
        EXPECT_EQ(AItemWarp::DestinationIndex(C.Value, C.Candidates), C.Index) << C.Value << " " << C.Candidates;
}

TEST_P(ItemWarpTest, AGhostOnTheEntranceIsWarpedToTheCandidateOfTheSharedValue)
{
    const FWarpCase& P = GetParam();
    // Emptying (2,5) in player 2's back row adds a free square, so the same value is divided by 21
    // instead of 20.
    if (P.bCaptureFirst)
        RemoveGhost(2, 5);
    int32 RandomValue = P.RandomValue;
    IItemInterface* Warp = nullptr;
    if (P.bReceived)
        Warp = Receive(EItemType::WARP, SquareId(3, 2), RandomValue);
    else
    {
        Warp = Choose(EItemType::WARP);
        AimAndConfirm(Warp, {D::Up, D::Up, D::Left}); // (3,2), Left is column + 1 here
        ASSERT_EQ(Sent.Num(), 1);
        // A local use draws its value itself, so the test takes it from the message and computes
        // the destination from it. 19 is the id of the entrance (3,2).
        ASSERT_EQ(std::sscanf(*Sent[0], "item 2 19 %d 0", &RandomValue), 1);
    }
    EXPECT_EQ(Cell(3, 2)->SquareActor->ItemOnSquare, EItemTypeOnSquare::WARP);
    EXPECT_EQ(Items->items, TArray<IItemInterface*>{Warp});
    EXPECT_EQ(Items->findCellItem(SquareId(3, 2)), As<AItemBaseCell>(Warp));
    EXPECT_TRUE(FBoardEvents::Matching("warp:onPlayer").Num() + FBoardEvents::Matching("warp:onEnemy").Num() == 1);
    EXPECT_TRUE(FBoardEvents::Matching(P.bReceived ? "warp:onEnemyUseWarp" : "warp:onPlayerUseWarp").Num() == 1);

    // A move that ends elsewhere leaves the warp in place.
    FBoardEvents::Log.Empty();
    // The ghost steps out and back, so two move ends pass while the free squares stay as they
    // were.
    MoveAndEnd(4, 1, 4, 2, false);
    MoveAndEnd(4, 2, 4, 1, false);
    EXPECT_TRUE(FBoardEvents::Matching("warp:").Num() == 0);
    EXPECT_EQ(Items->items.Num(), 1);

    // The list is taken as the warp will see it when it fires, with ghost 5 on the entrance and
    // (3,1) free. It has to be built before the real move, because afterwards the ghost covers its
    // destination; then the ghost goes back to its start.
    const TArray<FString> Candidates = [&] {
        Place(5, 3, 2);
        TArray<FString> Free = FreeSquares();
        Place(5, 3, 1);
        return Free;
    }();
    ASSERT_EQ(Candidates.Num(), P.bCaptureFirst ? 21 : 20);
    // Set by hand so that the check after the move shows the selection being cleared.
    GhostAt(3, 1)->IsSelected = true;
    MoveAndEnd(3, 1, 3, 2, false);
    // With 45 and 20 candidates the index is 5. Rows 0 and 1 offer (1,0), (6,0), (1,1), (3,1) and
    // (6,1), so index 5 is (1,2).
    const FString Expected = Candidates[AItemWarp::DestinationIndex(RandomValue, Candidates.Num())];
    if (P.Destination)
    {
        EXPECT_EQ(Expected, P.Destination);
    }
    EXPECT_EQ(WhereIs(5), Expected);
    AGhostActor* Ghost = Board->FindGhost(5);
    EXPECT_EQ(Ghost->GetAttachParentActor(), Board->FindCellOfGhost(5));
    EXPECT_FALSE(Ghost->IsSelected);
    EXPECT_EQ(GhostAt(3, 2), nullptr);
    EXPECT_EQ(Cell(3, 2)->SquareActor->ItemOnSquare, EItemTypeOnSquare::NONE);
    EXPECT_TRUE(Items->items.Num() == 0);
    EXPECT_EQ(FBoardEvents::Matching("warp:"), TArray<FString>{"warp:onFiredWarp gh5"});
    // A fired warp leaves the list, but its actor lives on.
    EXPECT_TRUE(IsValid(As<AItemWarp>(Warp)));
}

INSTANTIATE_TEST_SUITE_P(Uses, ItemWarpTest,
                         ::testing::Values(FWarpCase{true, 45, false, "1,2"}, FWarpCase{true, -1, true, "6,3"},
                                           FWarpCase{false, 0, false, nullptr}, FWarpCase{false, 0, true, nullptr}),
                         [](const auto& I) {
                             // GoogleTest requires unique names within a suite, which the index
                             // guarantees; the first case becomes Received20_0.
                             return std::string(I.param.bReceived ? "Received" : "Local") +
                                    (I.param.bCaptureFirst ? "21" : "20") + "_" + std::to_string(I.index);
                         });

// One pass over the list runs at a move end, in order of use. With the (3,2) warp first, ghost 5
// is sent to (1,2), and the pass then reaches the (1,2) warp, which sends it on to (1,0).
TEST_F(ItemSquareTest, AWarpOntoAnotherWarpsEntranceFiresThatOneInTheSamePassWhenItCameLater)
{
    // (1,2) is the sixth free square (index 5) and (1,0) the first.
    for (bool bOtherLater : {true, false})
    {
        Items->items.Empty();
        if (bOtherLater)
        {
            Receive(EItemType::WARP, SquareId(3, 2), 5);
            Receive(EItemType::WARP, SquareId(1, 2), 0);
        }
        else
        {
            // Here the (1,2) warp is looked at while the ghost still stands on (3,2), so it does
            // not fire in this pass and stays listed until the next move end.
            Receive(EItemType::WARP, SquareId(1, 2), 0);
            Receive(EItemType::WARP, SquareId(3, 2), 5);
        }
        FBoardEvents::Log.Empty();
        MoveAndEnd(3, 1, 3, 2, true);
        if (bOtherLater)
        {
            EXPECT_EQ(WhereIs(5), "1,0");
            EXPECT_EQ(FBoardEvents::Matching("warp:"),
                      (TArray<FString>{"warp:onFiredWarp gh5", "warp:onFiredWarp gh5"}));
            EXPECT_TRUE(Items->items.Num() == 0);
        }
        else
        {
            EXPECT_EQ(WhereIs(5), "1,2");
            EXPECT_EQ(Items->items.Num(), 1);
            MoveAndEnd(2, 4, 2, 3, true); // the next move end, of another ghost
            EXPECT_EQ(WhereIs(5), "1,0");
            EXPECT_TRUE(Items->items.Num() == 0);
            MoveAndEnd(2, 3, 2, 4, true);
        }
        EXPECT_EQ(Cell(1, 2)->SquareActor->ItemOnSquare, EItemTypeOnSquare::NONE);
        EXPECT_EQ(Cell(3, 2)->SquareActor->ItemOnSquare, EItemTypeOnSquare::NONE);
        Place(5, 3, 1);
    }
}

TEST_F(ItemSquareTest, WarpAndProhibitAcceptOnlyAnEmptyUnmarkedSquare)
{
    Cell(2, 2)->SquareActor->ItemOnSquare = EItemTypeOnSquare::PROHIBIT;
    for (EItemType Type : {EItemType::WARP, EItemType::PROHIBIT})
    {
        Sent.Empty();
        IItemInterface* Item = Choose(Type);
        // A refused confirm keeps the item aiming, so the three attempts form one path: (2,0) is
        // occupied, (2,2) is empty but marked, and (3,2) is accepted.
        Item->handle_yes();                  // on the own ghost at (2,0)
        AimAndConfirm(Item, {D::Up, D::Up}); // (2,2) is marked
        EXPECT_TRUE(Sent.Num() == 0);
        AimAndConfirm(Item, {D::Left}); // (3,2)
        EXPECT_EQ(Sent.Num(), 1);
        if (Type == EItemType::PROHIBIT)
        {
            EXPECT_EQ(Sent[0], FString::Printf("item 3 %d 0 0", SquareId(3, 2)));
        }
        // Mark and list are cleared by hand, or the second item type would find (3,2) already
        // marked.
        Cell(3, 2)->SquareActor->ItemOnSquare = EItemTypeOnSquare::NONE;
        Items->items.Empty();
    }
}

TEST_F(ItemSquareTest, AProhibitedSquareIsRefusedByTheMoveCursorUntilDispelled)
{
    EXPECT_EQ(MoveCursorUpFrom(2, 1), "2,2");
    IItemInterface* Prohibit = Choose(EItemType::PROHIBIT);
    AimAndConfirm(Prohibit, {D::Up, D::Up});
    EXPECT_EQ(Cell(2, 2)->SquareActor->ItemOnSquare, EItemTypeOnSquare::PROHIBIT);
    EXPECT_EQ(MoveCursorUpFrom(2, 1), "2,1");
    // Ghost 6 goes from (4,1) to (4,2), back, and out again: three move ends that the Prohibit
    // outlasts.
    for (int32 I = 0; I < 3; ++I)
        MoveAndEnd(4, 1 + I % 2, 4, 2 - I % 2, false);
    EXPECT_EQ(Items->items, TArray<IItemInterface*>{Prohibit}); // stays
    FBoardEvents::Log.Empty();

    // A Dispel aimed from (2,0) onto the mark; the peer receives the same use.
    IItemInterface* Dispel = Choose(EItemType::DISPEL);
    AimAndConfirm(Dispel, {D::Up, D::Up});
    EXPECT_EQ(Sent.Last(), FString::Printf("item 4 %d 0 0", SquareId(2, 2)));
    EXPECT_EQ(Cell(2, 2)->SquareActor->ItemOnSquare, EItemTypeOnSquare::NONE);
    EXPECT_TRUE(Items->items.Num() == 0);
    EXPECT_EQ(As<AItemDispel>(Dispel)->dispeledItem, As<AItemBaseCell>(Prohibit));
    EXPECT_EQ(As<AItemDispel>(Dispel)->currentSelectedCell, Cell(2, 2));
    EXPECT_TRUE(FBoardEvents::Matching("prohibit:").Num() == 0); // not told, not destroyed
    EXPECT_TRUE(IsValid(As<AItemBase>(Prohibit)));
    EXPECT_EQ(MoveCursorUpFrom(2, 1), "2,2");
}

TEST_F(ItemSquareTest, DispelRefusesAnUnmarkedSquareAndTakesAMarkedOneWhateverStandsOnIt)
{
    IItemInterface* Dispel = Choose(EItemType::DISPEL);
    AimAndConfirm(Dispel, {});             // the own ghost's square, unmarked
    AimAndConfirm(Dispel, {D::Up, D::Up}); // (2,2), unmarked
    EXPECT_TRUE(Sent.Num() == 0);
    FBoardEvents::Log.Empty();
    Dispel->handle_direction(D::Down);
    EXPECT_EQ(FBoardEvents::Matching("dispel:"),
              (TArray<FString>{"dispel:onDeselectCell 2,2", "dispel:onSelectCell 2,1"})); // still aiming

    // A marked square with a ghost on it and without an active item behind the mark.
    Cell(2, 1)->SquareActor->ItemOnSquare = EItemTypeOnSquare::WARP;
    // An active item on another square shows that Dispel clears a mark without taking an unrelated
    // entry out of the list.
    IItemInterface* Other = Receive(EItemType::PROHIBIT, SquareId(5, 3));
    Items->currentItemPtr = Dispel;
    Dispel->handle_yes();
    EXPECT_EQ(Sent, TArray<FString>{FString::Printf("item 4 %d 0 0", SquareId(2, 1))});
    EXPECT_EQ(Cell(2, 1)->SquareActor->ItemOnSquare, EItemTypeOnSquare::NONE);
    EXPECT_EQ(As<AItemDispel>(Dispel)->dispeledItem, nullptr);
    EXPECT_EQ(Items->items, TArray<IItemInterface*>{Other});
}

TEST_F(ItemSquareTest, ADispelledWarpNeverFiresAndIsNotTold)
{
    // Left in place, this warp would have sent ghost 5 from (3,2) to (1,2).
    IItemInterface* Warp = Receive(EItemType::WARP, SquareId(3, 2), 45);
    AItemDispel* Dispel = As<AItemDispel>(Receive(EItemType::DISPEL, SquareId(3, 2)));
    EXPECT_EQ(Dispel->dispeledItem, As<AItemBaseCell>(Warp));
    EXPECT_TRUE(FBoardEvents::Matching("dispel:onEnemyUseDispel").Num() == 1);
    FBoardEvents::Log.Empty();
    MoveAndEnd(3, 1, 3, 2, false);
    EXPECT_EQ(WhereIs(5), "3,2");
    EXPECT_TRUE(FBoardEvents::Matching("warp:").Num() == 0);

    // Content may end the items through their reflected destroy.
    As<AItemWarp>(Warp)->destroy(false);
    Dispel->destroy(true);
    EXPECT_EQ(FBoardEvents::Matching("warp:"), TArray<FString>{"warp:onDestroy 3,2"});
    EXPECT_FALSE(IsValid(Dispel));
}
