#include "InputSettings.h"
#include "ItemTestContent.h"
#include "MovementListener.h"
#include <functional>

// Ghost ids: player 1 holds 0-7 (rows 0 and 1), player 2 8-15 (rows 4 and 5); even ids blue, odd red.

namespace
{
using D = EDirectionU;

// Content whose animations end at once: the end of the movement is reported from inside the event.
inline UClass* FinishAtOnceGhostClass()
{
    static UClass* C =
        TContentClass<AGhostActor>("BP_TestFinishAtOnceGhost")
            .On("OnMove", [](AGhostActor* G, bool, FVector, FVector, bool) { G->OnGhostMovementFinished(G); });
    return C;
}
inline UClass* FinishAtOnceTieClass()
{
    static UClass* C =
        TContentClass<AItemTie>("BP_TestFinishAtOnceTie").On("onAttacked", [](AItemTie*, AGhostActor* A) {
            A->OnGhostMovementFinished(A);
        });
    return C;
}
// A victim that records where the attack came from.
inline UClass* DyingGhostClass()
{
    static UClass* C = TContentClass<AGhostActor>("BP_TestDyingGhost").On("OnDie", [](AGhostActor* G, FVector From) {
        FBoardEvents::Add(Gh(G) + FString::Printf("OnDie %g %g %g", From.X, From.Y, From.Z));
    });
    return C;
}

struct FAimItem
{
    EItemType Type;
    const char* Tag;
};
const FAimItem AimItems[] = {{EItemType::WARP, "warp"},           {EItemType::PROHIBIT, "prohibit"},
                             {EItemType::DISPEL, "dispel"},       {EItemType::TIE, "tie"},
                             {EItemType::SACRIFICE, "sacrifice"}, {EItemType::SPY, "spy"}};

// The items on player 1's machine (true) and on player 2's (false).
class ItemRuleSideTest : public ItemTest, public ::testing::WithParamInterface<bool>
{
protected:
    ItemRuleSideTest() : ItemTest(GetParam()) {}
};
const char* SideName(const ::testing::TestParamInfo<bool>& Info) { return Info.param ? "Player1" : "Player2"; }
} // namespace

// The item manager may stand anywhere, turned and scaled: an item hangs on it at its own place,
// with its own scale kept.
TEST_F(ItemTest, ACreatedItemHangsOnTheItemManagerAtItsPlace)
{
    Items->SetActorLocation(FVector(100, 200, 300));
    Items->SetActorRotation(FRotator(0, 90, 0));
    Items->SetActorScale3D(FVector(2, 2, 2));
    for (int32 Type = 0; Type < 8; ++Type)
    {
        AItemBase* Item = As<AItemBase>(Items->createItem(EItemType(Type)));
        ASSERT_NE(Item, nullptr) << Type;
        EXPECT_EQ(Item->GetAttachParentActor(), Items) << Type;
        EXPECT_TRUE(Item->GetRelativeLocation().Equals(FVector())) << Type;
        EXPECT_TRUE(Item->GetActorLocation().Equals(FVector(100, 200, 300))) << Type;
        EXPECT_TRUE(Item->GetActorRotation().Equals(FRotator(0, 90, 0))) << Type;
        EXPECT_TRUE(Item->GetActorScale3D().Equals(FVector(2, 2, 2))) << Type;
    }
}

// The end of a movement that content reports from inside the event that starts it still ends the
// move: the game manager listens to the ghost before the event is raised.
TEST_F(ItemTest, TheEndOfAMovementIsHeardEvenWhenContentReportsItAtOnce)
{
    struct FRow
    {
        const char* What;
        std::function<void()> Run;
        int32 Mover;
    };
    const FRow Rows[] = {
        {"a move: content ends the animation in OnMove",
         [this] {
             auto* G = W.Spawn<AGhostActor>(FinishAtOnceGhostClass());
             G->GhostId = 20;
             G->OwnerPlayerId = 2;
             Cell(3, 3)->GhostActor = G;
             GM->MoveGhost(SquareId(3, 3), SquareId(3, 2), true);
         },
         20},
        {"an attack blocked by a Tie: content ends the attacker's animation in onAttacked",
         [this] {
             auto* Tie = W.Spawn<AItemTie>(FinishAtOnceTieClass());
             Tie->do_common_job(4, 0, 0, false); // player 1's ghost 4 on (2,1)
             Place(9, 2, 2);
             GM->MoveGhost(SquareId(2, 2), SquareId(2, 1), true);
         },
         9},
    };
    for (const FRow& R : Rows)
    {
        AMovementListener* Listener = W.Spawn<AMovementListener>();
        GM->DelegateOnGhostMovementFinished.AddDynamic(Listener, &AMovementListener::OnFinished);
        R.Run();
        EXPECT_EQ(Listener->Finished, TArray<int32>{R.Mover}) << R.What;
        GM->DelegateOnGhostMovementFinished.RemoveAll(Listener);
    }
}

// The relay of the end of a movement takes the game manager's binding off the ghost and leaves
// those of others.
TEST_F(ItemTest, TheRelayedEndOfAMovementTakesOffOnlyTheGameManagersBinding)
{
    struct FRow
    {
        const char* What;
        std::function<void()> Start;
        int32 Ghost;
    };
    const FRow Rows[] = {
        {"a move", [this] { GM->MoveGhost(SquareId(2, 4), SquareId(2, 3), true); }, 8},
        {"an exchange", [this] { GM->ExchangeGhosts(10, 11, true); }, 10},
        {"an attack blocked by a Tie",
         [this] {
             Receive(EItemType::TIE, 4);
             Place(9, 2, 2);
             GM->MoveGhost(SquareId(2, 2), SquareId(2, 1), true);
         },
         9},
    };
    for (const FRow& R : Rows)
    {
        AMovementListener* Relayed = W.Spawn<AMovementListener>();
        AMovementListener* OnGhost = W.Spawn<AMovementListener>();
        GM->DelegateOnGhostMovementFinished.AddDynamic(Relayed, &AMovementListener::OnFinished);
        AGhostActor* G = Board->FindGhost(R.Ghost);
        G->DelegateOnGhostMovementFinished.AddDynamic(OnGhost, &AMovementListener::OnFinished);
        R.Start();
        G->OnGhostMovementFinished(G);
        G->OnGhostMovementFinished(G);
        EXPECT_EQ(Relayed->Finished, TArray<int32>{R.Ghost}) << R.What;
        EXPECT_EQ(OnGhost->Finished, (TArray<int32>{R.Ghost, R.Ghost})) << R.What;
        GM->DelegateOnGhostMovementFinished.RemoveAll(Relayed);
        G->DelegateOnGhostMovementFinished.RemoveAll(OnGhost);
    }
}

// The captured ghost dies, told where the attacker came from (the source cell; cells stand 100 apart).
TEST_F(ItemTest, ACaptureKillsTheVictimFromTheAttackersCell)
{
    struct FRow
    {
        bool bReceived;
        int32 Mover;
        std::pair<int32, int32> From, To;
        const char* Expected;
    };
    const FRow Rows[] = {
        {true, 8, {3, 3}, {3, 2}, "gh30:OnDie 300 300 0"},
        {false, 4, {4, 2}, {4, 3}, "gh30:OnDie 400 200 0"},
    };
    for (const FRow& R : Rows)
    {
        auto* Victim = W.Spawn<AGhostActor>(DyingGhostClass());
        Victim->GhostId = 30;
        Victim->OwnerPlayerId = R.Mover < 8 ? 2 : 1;
        Place(R.Mover, R.From.first, R.From.second);
        Cell(R.To.first, R.To.second)->GhostActor = Victim;
        FBoardEvents::Log.Empty();
        GM->MoveGhost(SquareId(R.From.first, R.From.second), SquareId(R.To.first, R.To.second), R.bReceived);
        TArray<FString> Deaths;
        for (const FString& L : FBoardEvents::Log)
            if (L.Contains("OnDie"))
                Deaths.Add(L);
        EXPECT_EQ(Deaths, TArray<FString>{R.Expected});
        EXPECT_EQ(GhostAt(R.To.first, R.To.second)->GhostId, R.Mover);
    }
}

// Two square items listed for one square: the lookup answers the one used first, and Dispel takes
// that one out of the list.
TEST_F(ItemTest, TheSquareItemLookupAnswersTheOldestItemOfTheSquare)
{
    struct FRow
    {
        EItemType First, Second;
    };
    const FRow Rows[] = {{EItemType::WARP, EItemType::WARP},
                         {EItemType::PROHIBIT, EItemType::WARP},
                         {EItemType::WARP, EItemType::PROHIBIT}};
    const int32 Square = SquareId(3, 2);
    for (const FRow& R : Rows)
    {
        Items->items.Empty();
        Cell(3, 2)->SquareActor->ItemOnSquare = EItemTypeOnSquare::NONE;
        IItemInterface* First = Receive(R.First, Square);
        IItemInterface* Second = Receive(R.Second, Square);
        ASSERT_EQ(Items->items.Num(), 2);
        EXPECT_EQ(Items->findCellItem(Square), As<AItemBaseCell>(First));

        auto* Dispel = As<AItemDispel>(Receive(EItemType::DISPEL, Square));
        EXPECT_EQ(Dispel->dispeledItem, As<AItemBaseCell>(First));
        EXPECT_EQ(Items->items, TArray<IItemInterface*>{Second});
    }
}

// The mark decides only for Tie: a Tie blocks while its ghost carries TIE, Sacrifice and Spy act on
// their ghost whatever mark it carries when it is attacked.
TEST_F(ItemTest, OnlyTheTieLooksAtTheMarkWhenItsGhostIsAttacked)
{
    using M = EItemTypeOnGhost;
    struct FRow
    {
        EItemType Type;
        M Mark; // written over the item's own mark before the attack
        const char* Outcome;
    };
    const FRow Rows[] = {
        {EItemType::TIE, M::TIE, "blocked"},
        {EItemType::TIE, M::NONE, "captured"},
        {EItemType::TIE, M::SACRIFICE, "captured"},
        {EItemType::TIE, M::SPY, "captured"},
        {EItemType::SACRIFICE, M::SACRIFICE, "both taken off"},
        {EItemType::SACRIFICE, M::NONE, "both taken off"},
        {EItemType::SACRIFICE, M::TIE, "both taken off"},
        {EItemType::SACRIFICE, M::SPY, "both taken off"},
        {EItemType::SPY, M::SPY, "captured, told"},
        {EItemType::SPY, M::NONE, "captured, told"},
        {EItemType::SPY, M::TIE, "captured, told"},
        {EItemType::SPY, M::SACRIFICE, "captured, told"},
    };
    AGhostActor* Target = Board->FindGhost(4); // player 1's, on (2,1)
    AGhostActor* Attacker = Board->FindGhost(9);
    for (const FRow& R : Rows)
    {
        for (ACellActor* C : Board->Cells)
            if (C->GhostActor == Target || C->GhostActor == Attacker)
                C->GhostActor = nullptr;
        Cell(2, 1)->GhostActor = Target;
        Cell(2, 2)->GhostActor = Attacker;
        Items->items.Empty();
        Receive(R.Type, 4);
        Target->ItemOnGhost = R.Mark;
        FBoardEvents::Log.Empty();
        MoveAndEnd(2, 2, 2, 1, true);

        FString Outcome = GhostAt(2, 1) == Target && GhostAt(2, 2) == Attacker ? "blocked"
                          : GhostAt(2, 1) == Attacker && !GhostAt(2, 2)        ? "captured"
                          : !GhostAt(2, 1) && !GhostAt(2, 2)                   ? "both taken off"
                                                                               : "other";
        if (FBoardEvents::Log.Contains("spy:onAttacked gh9 false"))
            Outcome += ", told";
        EXPECT_EQ(Outcome, R.Outcome) << int(R.Type) << " with mark " << int(R.Mark);
    }
}

// Aiming starts on the cell of the local player's first ghost in board order, whatever its id.
TEST_P(ItemRuleSideTest, AimingStartsOnTheFirstOwnGhostInBoardOrder)
{
    const int32 Row = bSide ? 0 : 4;
    std::swap(Cell(2, Row)->GhostActor, Cell(5, Row)->GhostActor); // the row's first and last ghost
    ASSERT_EQ(GhostAt(2, Row)->GhostId, bSide ? 3 : 11);
    for (const FAimItem& I : AimItems)
    {
        FBoardEvents::Log.Empty();
        IItemInterface* Item = Choose(I.Type);
        ASSERT_NE(Item, nullptr);
        EXPECT_EQ(FBoardEvents::Matching(FString(I.Tag) + ":"),
                  TArray<FString>{FString(I.Tag) + FString::Printf(":onSelectCell 2,%d", Row)});
        Item->handle_no();
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, ItemRuleSideTest, ::testing::Values(true, false), SideName);

// Both stick axes reach an aiming item once it has bound its input.
TEST_F(ItemTest, BothStickAxesSteerTheItemCursor)
{
    UInputSettings* Settings = UInputSettings::GetInputSettings();
    Settings->AddAxisMapping({"KeyX", EKeys::Gamepad_LeftX});
    Settings->AddAxisMapping({"KeyY", EKeys::Gamepad_LeftY});
    Choose(EItemType::TIE); // the cursor on ghost 0 at (2,0)
    W.Frames(1);            // the item binds at its first tick
    FBoardEvents::Log.Empty();

    W.Player()->InputAxis(EKeys::Gamepad_LeftY, 1.f); // Up: row + 1 on player 1's side
    W.Frames(1);
    W.Player()->InputAxis(EKeys::Gamepad_LeftY, 0.f);
    W.Frames(1);
    W.Player()->InputAxis(EKeys::Gamepad_LeftX, 1.f); // Right: column - 1
    W.Frames(1);
    W.Player()->InputAxis(EKeys::Gamepad_LeftX, 0.f);
    W.Frames(1);
    EXPECT_EQ(FBoardEvents::Matching("tie:"), (TArray<FString>{"tie:onDeselectCell 2,0", "tie:onSelectCell 2,1",
                                                               "tie:onDeselectCell 2,1", "tie:onSelectCell 1,1"}));
}

// A warped ghost is hung on its destination where it stands in the world; content moves it there.
TEST_F(ItemTest, AWarpedGhostKeepsItsPlaceInTheWorldOnItsNewCell)
{
    Receive(EItemType::WARP, SquareId(3, 2), 0); // value 0: the first free square, (1,0)
    Place(9, 3, 3);
    AGhostActor* G = Board->FindGhost(9);
    G->SetActorLocation(FVector(12, 34, 56));
    MoveAndEnd(3, 3, 3, 2, true);
    ASSERT_EQ(GhostAt(1, 0), G);
    EXPECT_EQ(G->GetAttachParentActor(), Cell(1, 0));
    EXPECT_TRUE(G->GetActorLocation().Equals(FVector(12, 34, 56)));
}
