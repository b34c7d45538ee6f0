/*
 * Checks how the item manager creates items, runs a use, and asks the active items before and
 * after a move. Most cases about order use a scripted item whose answers are fixed by the test and
 * whose calls go into one shared record; the others use real items, created directly or received.
 * The active list runs from oldest to newest: beforeMove asks from its end, afterMove from its
 * start. The current item is kept apart from that list, so an item can be used without being
 * active. The last case checks the names and answers reached through reflection.
 */
#include "ItemTestContent.h"

namespace
{
// An item whose answers a test sets; it records what the manager calls.
class AScriptedItem : public AItemBase
{
    UCLASS_BODY(AScriptedItem, AItemBase)
public:
    // Shared by all scripted items, so the order of calls between different items can be read from
    // it.
    static inline TArray<FString> Calls;
    FString Tag;
    // The answer to beforeMove: true takes the move over, so the manager asks no older item and
    // the board stays as it is.
    bool TakesMove = false;
    // The answer to afterMove: true keeps the item active, false has the manager drop it.
    bool Stays = true;

    bool beforeMove(ACellActor*, ACellActor*, bool) override
    {
        Calls.Add(Tag + ".before");
        return TakesMove;
    }
    bool afterMove(AGhostActor*) override
    {
        Calls.Add(Tag + ".after");
        return Stays;
    }
    void do_common_job(int32 Target, int32 P1, int32 P2, bool isRPC) override
    {
        Calls.Add(Tag + FString::Printf(".do %d %d %d ", Target, P1, P2) + B(isRPC));
    }
    void notifyBP_PC() override { Calls.Add(Tag + ".pc"); }
    void notifyBP_RPC() override { Calls.Add(Tag + ".rpc"); }
};
} // namespace
IMPLEMENT_CLASS(AScriptedItem);
// Registers nothing of its own. The calls recorded below reach the overrides all the same.
void AScriptedItem::Register(TClassBuilder<AScriptedItem>&) {}

namespace
{
class ItemManagerTest : public ItemTest
{
protected:
    // The record is static and outlives a test, so it is emptied before each one.
    ItemManagerTest() { AScriptedItem::Calls.Empty(); }
    // Pass false for bListed to get an item the manager does not hold as active, for use as the
    // current item or as a stranger to the list.
    AScriptedItem* Scripted(const char* Tag, bool bTakesMove, bool bStays, bool bListed = true)
    {
        auto* Item = W.Spawn<AScriptedItem>();
        Item->Tag = Tag;
        Item->TakesMove = bTakesMove;
        Item->Stays = bStays;
        if (bListed)
            Items->items.Add(Item);
        return Item;
    }
    // Gives the tags in list order. The cast is unchecked, so call it only while every entry is a
    // living scripted item; a real item or a null entry would break it.
    TArray<FString> Listed() const
    {
        TArray<FString> Out;
        for (IItemInterface* I : Items->items)
            Out.Add(static_cast<AScriptedItem*>(I->_getUObject())->Tag);
        return Out;
    }
};
} // namespace

TEST_F(ItemManagerTest, WithNoActiveItemsAMoveGoesOnAndTheCountsAreLogged)
{
    EXPECT_FALSE(Items->beforeMove(Cell(2, 1), Cell(2, 2), false));
    Items->afterMove(GhostAt(2, 1));
    EXPECT_EQ(Infos(), (TArray<FString>{"after ItemManager::beforeMove items.size = 0",
                                        "ItemManager::afterMove() enter", "items.size = 0"}));
}

// With a, b and c added in that order, c is asked first. If c takes the move, a and b are never
// asked; if only a takes it, all three are asked.
TEST_F(ItemManagerTest, BeforeMoveAsksTheNewestFirstAndOnlyOneTakesTheMove)
{
    struct FCase
    {
        std::vector<bool> Takes; // oldest first
        TArray<FString> Asked;
        bool bTaken;
    };
    const FCase Cases[] = {
        {{true, false, true}, {"c.before"}, true},
        {{true, false, false}, {"c.before", "b.before", "a.before"}, true},
        {{false, false}, {"b.before", "a.before"}, false},
    };
    for (const FCase& C : Cases)
    {
        Items->items.Empty();
        const char* Tags[] = {"a", "b", "c"};
        for (size_t I = 0; I < C.Takes.size(); ++I)
            Scripted(Tags[I], C.Takes[I], true);
        AScriptedItem::Calls.Empty();
        GEngine->ClearMessageHistory();
        EXPECT_EQ(Items->beforeMove(Cell(2, 1), Cell(2, 2), false), C.bTaken);
        EXPECT_EQ(AScriptedItem::Calls, C.Asked);
        // The count is logged whether or not an item took the move, and asking changes nothing in
        // the list.
        EXPECT_EQ(Infos(), TArray<FString>{
                               FString::Printf("after ItemManager::beforeMove items.size = %d", int(C.Takes.size()))});
    }
}

// Runs an attack both ways, ghost 4 on ghost 8 locally and 8 on 4 as received, with an item that
// takes over each move.
TEST_F(ItemManagerTest, AMoveTakenOverByAnItemChangesNothingButIsStillSent)
{
    Scripted("t", true, true);
    Place(8, 2, 2);
    for (bool bReceived : {false, true})
    {
        Sent.Empty();
        FBoardEvents::Log.Empty();
        // Set to true in each round so that the check below proves MoveGhost switched it off, even
        // though no ghost moved.
        GM->InputActive = true;
        const int32 From = bReceived ? SquareId(2, 2) : SquareId(2, 1),
                    To = bReceived ? SquareId(2, 1) : SquareId(2, 2);
        // MoveGhost still answers true: a move taken over by an item counts as handled, not as
        // refused.
        EXPECT_TRUE(GM->MoveGhost(From, To, bReceived));
        EXPECT_EQ(GhostAt(2, 1)->GhostId, 4);
        EXPECT_EQ(GhostAt(2, 2)->GhostId, 8);
        EXPECT_EQ(GM->Player1BattleState->KillBlueNum + GM->Player2BattleState->KillBlueNum, 0);
        EXPECT_TRUE(FBoardEvents::Log.Num() == 0); // no OnMove, no OnDie, no counter display
        EXPECT_FALSE(GM->InputActive);
        EXPECT_EQ(Sent, bReceived ? TArray<FString>{} : TArray<FString>{FString::Printf("move %d %d", From, To)});
    }
}

// Unlike beforeMove, no answer stops the round: all three items are told, whichever of them leave.
TEST_F(ItemManagerTest, AfterMoveTellsEveryItemOldestFirstAndDropsTheFinishedOnesInOrder)
{
    struct FCase
    {
        std::vector<bool> Stays;
        TArray<FString> Left;
    };
    const FCase Cases[] = {
        {{true, false, true}, {"a", "c"}},
        {{false, false, true}, {"c"}},
        {{false, false, false}, {}},
    };
    for (const FCase& C : Cases)
    {
        Items->items.Empty();
        const char* Tags[] = {"a", "b", "c"};
        for (size_t I = 0; I < C.Stays.size(); ++I)
            Scripted(Tags[I], false, C.Stays[I]);
        AScriptedItem::Calls.Empty();
        GEngine->ClearMessageHistory();
        Items->afterMove(GhostAt(2, 1));
        // The case {false, false, true} guards against skipping: if a were removed and the walk
        // then stepped on, b would slide into its place and never be told.
        EXPECT_EQ(AScriptedItem::Calls, (TArray<FString>{"a.after", "b.after", "c.after"}));
        EXPECT_EQ(Listed(), C.Left);
        // The size is logged after the finished items are dropped, so the first case logs 2, not
        // 3.
        EXPECT_EQ(Infos(), (TArray<FString>{"ItemManager::afterMove() enter",
                                            FString::Printf("items.size = %d", C.Left.Num())}));
    }
}

TEST_F(ItemManagerTest, UseItemRunsTheJobThenTheNotificationOfItsSide)
{
    // The item is current but not listed, which shows that useItem works on the current item
    // without looking at the active list.
    Items->currentItemPtr = Scripted("s", false, true, false);
    Items->useItem(3, 4, 5, true);
    EXPECT_TRUE(Items->lastUseIsRPC);
    Items->useItem(6, 7, 0, false);
    EXPECT_FALSE(Items->lastUseIsRPC);
    // The job comes before the notification, and the last argument picks which one: true gives
    // rpc, false gives pc. The second use reaches the same item, so useItem itself does not clear
    // it.
    EXPECT_EQ(AScriptedItem::Calls, (TArray<FString>{"s.do 3 4 5 true", "s.rpc", "s.do 6 7 0 false", "s.pc"}));
    EXPECT_EQ(Infos(), (TArray<FString>{"ItemManager::useItem enter", "ItemManager::useItem enter"}));

    // Without a current item only the flag changes.
    Items->currentItemPtr = nullptr;
    AScriptedItem::Calls.Empty();
    Items->useItem(1, 0, 0, true);
    EXPECT_TRUE(Items->lastUseIsRPC);
    EXPECT_TRUE(AScriptedItem::Calls.Num() == 0);
}

TEST_F(ItemManagerTest, ClearItemTwiceClearsOnceAndThenReportsItEmpty)
{
    Items->currentItemPtr = Items->createItem(EItemType::TIE);
    // Creating the Tie logs a text of its own, which would otherwise come first in the comparison.
    GEngine->ClearMessageHistory();
    Items->clearItem();
    Items->clearItem();
    EXPECT_EQ(Items->currentItemPtr, nullptr);
    EXPECT_EQ(Infos(), (TArray<FString>{"ItemManager::clearItem enter", "ItemManager::clearItem currentItemPtr cleared",
                                        "ItemManager::clearItem enter",
                                        "ItemManager::clearItem currentItemPtr was alread empty"}));
}

TEST_F(ItemManagerTest, CreateItemSpawnsTheConfiguredClassOfEachTypeAttachedAndWithInput)
{
    // The position in this table is the item type's number, so a new type has to be added at its
    // own index.
    const std::pair<UClass*, const char*> Expected[] = {
        {TestStealClass(), "AItemSteal"},         {TestVisualizeClass(), "AItemVisualize"},
        {TestWarpClass(), "AItemWarp"},           {TestProhibitClass(), "AItemProhibit"},
        {TestDispelClass(), "AItemDispel"},       {TestTieClass(), "AItemTie"},
        {TestSacrificeClass(), "AItemSacrifice"}, {TestSpyClass(), "AItemSpy"},
    };
    for (int32 Type = 0; Type < 8; ++Type)
    {
        GEngine->ClearMessageHistory();
        IItemInterface* Item = Items->createItem(EItemType(Type));
        ASSERT_NE(Item, nullptr);
        AItemBase* Actor = As<AItemBase>(Item);
        EXPECT_EQ(Actor->GetClass(), Expected[Type].first);
        EXPECT_EQ(Item->get_itemid(), Type);
        // The item is attached to the manager that created it and has an input component from the
        // start.
        EXPECT_EQ(Actor->GetAttachParentActor(), Items);
        EXPECT_NE(Actor->InputComponent, nullptr);
        EXPECT_EQ(Infos(), TArray<FString>{FString("ItemManager: ") + Expected[Type].second + " was created"});
    }
    // Creating an item does not make it current; the caller has to store it there, as the tests
    // above do.
    EXPECT_EQ(Items->currentItemPtr, nullptr);

    const int32 Actors = W.World()->GetActors().Num();
    GEngine->ClearMessageHistory();
    // 8 is one past the last type, Spy. It gives null, spawns no actor and logs nothing.
    EXPECT_EQ(Items->createItem(EItemType(8)), nullptr);
    EXPECT_EQ(W.World()->GetActors().Num(), Actors);
    EXPECT_TRUE(Messages().Num() == 0);
}

// The class to spawn is read from a reflected field, found here by name. The field is written
// through its raw address, since a fresh manager has no class set.
TEST_F(ItemManagerTest, EachClassFieldTakesOnlyItsItemClass)
{
    const FProperty* Steal = AItemManager::StaticClass()->FindPropertyByName("ItemStealBlueprint");
    ASSERT_NE(Steal, nullptr);
    EXPECT_TRUE(Steal->HasAnyPropertyFlags(CPF_EditAnywhere));
    // The active list is not a reflected property, so it can't be found by name.
    EXPECT_EQ(AItemManager::StaticClass()->FindPropertyByName("items"), nullptr);

    auto* Manager = W.Spawn<AItemManager>();
    EXPECT_EQ(Manager->createItem(EItemType::STEAL), nullptr); // no class set
    *Steal->ContainerPtrToValuePtr<TSubclassOf<AItemSteal>>(Manager) = TSubclassOf<AItemSteal>(TestVisualizeClass());
    // A Visualize class in Steal's field gives no item, just like an empty field. With the right
    // class the same manager succeeds, so the earlier failures left nothing behind.
    EXPECT_EQ(Manager->createItem(EItemType::STEAL), nullptr);
    *Steal->ContainerPtrToValuePtr<TSubclassOf<AItemSteal>>(Manager) = TSubclassOf<AItemSteal>(TestStealClass());
    EXPECT_NE(Manager->createItem(EItemType::STEAL), nullptr);
}

TEST_F(ItemManagerTest, FindCellItemFindsTheSquareItemAndRemoveActiveItemOnlyListedOnes)
{
    IItemInterface* Prohibit = Receive(EItemType::PROHIBIT, SquareId(3, 3));
    IItemInterface* Warp = Receive(EItemType::WARP, SquareId(4, 3), 9);
    IItemInterface* Tie = Receive(EItemType::TIE, 4);
    EXPECT_EQ(Items->findCellItem(SquareId(3, 3)), As<AItemBaseCell>(Prohibit));
    EXPECT_EQ(Items->findCellItem(SquareId(4, 3)), As<AItemBaseCell>(Warp));
    EXPECT_EQ(Items->findCellItem(SquareId(5, 3)), nullptr);
    EXPECT_EQ(Items->findCellItem(-1), nullptr); // the ghost item answers -1 but is no square item

    // An item that is not listed and a null pointer are both answered with false, and the list
    // keeps its length and order.
    EXPECT_FALSE(Items->removeActiveItem(Scripted("x", false, true, false)));
    EXPECT_FALSE(Items->removeActiveItem(nullptr));
    EXPECT_EQ(Items->items, (TArray<IItemInterface*>{Prohibit, Warp, Tie}));
    EXPECT_TRUE(Items->removeActiveItem(Prohibit));
    // Removing the first entry keeps the rest in order, which matters because the order decides
    // who is asked first.
    EXPECT_EQ(Items->items, (TArray<IItemInterface*>{Warp, Tie}));
}

// An active item whose actor content destroyed reads null, is never asked again, and leaves the
// list at the next move.
TEST_F(ItemManagerTest, AnActiveItemWhoseActorIsGoneLeavesTheList)
{
    IItemInterface* Prohibit = Receive(EItemType::PROHIBIT, SquareId(3, 3));
    IItemInterface* Warp = Receive(EItemType::WARP, SquareId(4, 3), 9);
    ASSERT_EQ(Items->items, (TArray<IItemInterface*>{Prohibit, Warp}));
    As<AItemBaseCell>(Prohibit)->Destroy();
    // The destroyed item still takes up a place in the list, so code walking it between moves must
    // expect null entries.
    EXPECT_EQ(Items->items, (TArray<IItemInterface*>{nullptr, Warp}));
    EXPECT_EQ(Items->findCellItem(SquareId(3, 3)), nullptr);
    // The old pointer matches no entry any more, and the null left in the list is not removed on
    // its behalf.
    EXPECT_FALSE(Items->removeActiveItem(Prohibit));

    EXPECT_FALSE(Items->beforeMove(Cell(2, 1), Cell(2, 2), false));
    // beforeMove has dropped the null entry; afterMove does the same below, so either call cleans
    // the list.
    EXPECT_EQ(Items->items, TArray<IItemInterface*>{Warp});
    As<AItemBaseCell>(Warp)->Destroy();
    Items->afterMove(GhostAt(2, 1));
    EXPECT_TRUE(Items->items.Num() == 0);
}

TEST_F(ItemManagerTest, ReflectedOperationsKeepTheirNamesAndReachTheMostDerivedOverride)
{
    // Gives "(missing)" for an unknown function, so it can't be mistaken for a function without
    // parameters.
    auto Params = [](UClass* C, const char* F) {
        const UFunction* Fn = C->FindFunctionByName(F);
        return Fn ? Fn->ParamNames : TArray<FName>{"(missing)"};
    };
    EXPECT_EQ(Params(UItemInterface::StaticClass(), "beforeMove"), (TArray<FName>{"Cell", "newCell", "isRPC"}));
    EXPECT_EQ(UItemInterface::StaticClass()->FindFunctionByName("init"), nullptr);
    EXPECT_EQ(UItemInterface::StaticClass()->FindFunctionByName("notifyBP_PC"), nullptr);
    EXPECT_EQ(Params(AItemBase::StaticClass(), "beforeMove"), (TArray<FName>{"oldCell", "newCell", "isRPC"}));
    EXPECT_NE(AItemBase::StaticClass()->FindFunctionByName("init"), nullptr);
    // Parameter names belong to each class's own declaration, so they differ between items for the
    // same operation.
    EXPECT_EQ(Params(AItemWarp::StaticClass(), "handle_direction"), TArray<FName>{"_direction"});
    EXPECT_EQ(Params(AItemTie::StaticClass(), "handle_direction"), TArray<FName>{"direction"});
    EXPECT_EQ(Params(AItemSpy::StaticClass(), "beforeMove"), (TArray<FName>{"oldActor", "newActor", "isRPC"}));

    // Through the interface's own function and by name on the class: the item's answer.
    IItemInterface* Warp = Items->createItem(EItemType::WARP);
    UObject* Object = Warp->_getUObject();
    TFunctionCall<int32()>::Block Id;
    // The function is looked up on the interface but run on a Warp. It must answer 2, Warp's type,
    // and not the base's -1.
    Object->ProcessEvent(UItemInterface::StaticClass()->FindFunctionByName("get_itemid"), &Id);
    EXPECT_EQ(Id.ReturnValue, 2);
    TFunctionCall<bool(AGhostActor*)>::Block After;
    EXPECT_EQ(TFunctionCall<bool(AGhostActor*)>::Run(Object, "afterMove", After), ECallResult::Ran);
    EXPECT_TRUE(After.ReturnValue); // no ghost on the (unset) entrance

    // The defaults of the base.
    auto* Plain = W.Spawn<AItemBase>();
    GEngine->ClearMessageHistory();
    Plain->handle_direction(EDirectionU::Up);
    // An item that overrides nothing has no type, lets the move go on and stays active, so it
    // would never leave the list by itself.
    EXPECT_EQ(Plain->get_itemid(), -1);
    EXPECT_FALSE(Plain->beforeMove(Cell(2, 1), Cell(2, 2), false));
    EXPECT_TRUE(Plain->afterMove(GhostAt(2, 1)));
    EXPECT_EQ(Infos(), TArray<FString>{"AItemBase::handle_direction"});
}
