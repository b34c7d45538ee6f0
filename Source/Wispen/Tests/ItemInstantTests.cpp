/*
 * Follows Steal and Visualize, the two items used without aiming, from their use to their end. The
 * parameterised cases run the same use once as a local choice and once as a received message, then
 * count move ends by calling afterMove directly. The side decides which events and log texts
 * appear and whether a message is sent, but not how long the item lasts. The plain cases check
 * that the use is over as soon as the item is chosen, and what Visualize reports about the ghosts.
 */
#include "ItemTestContent.h"

namespace
{
// The same use on the user's machine (false) and, received, on the peer's (true).
class ItemInstantTest : public ItemTest, public ::testing::WithParamInterface<bool>
{
protected:
    bool Received() const { return GetParam(); }
    // Choosing is enough on the local side: no direction or Yes has to follow.
    IItemInterface* Use(EItemType Type) { return Received() ? Receive(Type, 0) : Choose(Type); }
    // Ends a move without making one. The ghost on (2,1) is just the argument afterMove needs, so
    // the board stays unchanged between counts.
    void EndOfMove() { Items->afterMove(GhostAt(2, 1)); }
};
} // namespace

TEST_P(ItemInstantTest, StealLastsSixMoveEndsAndExpiresAtTheSeventh)
{
    AItemSteal* Steal = As<AItemSteal>(Use(EItemType::STEAL));
    ASSERT_NE(Steal, nullptr);
    EXPECT_EQ(FBoardEvents::Matching("steal:"),
              TArray<FString>{Received() ? "steal:onEnemyUseSteal" : "steal:onPlayerUseSteal"});
    EXPECT_EQ(Sent, Received() ? TArray<FString>{} : TArray<FString>{"item 0 0 0 0"});
    // The order matters: the job runs before the notification, and the current item is cleared
    // last. The local use has one more step, OnLocalUseItem, between the notification and the
    // clearing.
    const TArray<FString> UseTexts =
        Received()
            ? TArray<FString>{"GameManager::setItem was called",
                              "ItemManager: AItemSteal was created",
                              "ItemManager::useItem enter",
                              "ItemSteal::do_common_job",
                              "ItemSteal::notifyBP_RPC",
                              "ItemManager::clearItem enter",
                              "ItemManager::clearItem currentItemPtr cleared"}
            : TArray<FString>{"GameManager::setItem was called", "ItemManager: AItemSteal was created",
                              "ItemManager::useItem enter",      "ItemSteal::do_common_job",
                              "ItemSteal::notifyBP_PC",          "GameManager::UseItem::call OnLocalUseItem",
                              "ItemManager::clearItem enter",    "ItemManager::clearItem currentItemPtr cleared"};
    EXPECT_EQ(Infos(), UseTexts);

    // The count starts at 6 and drops by one at each move end. At 0 the item is still listed, and
    // the next end, the seventh, finds nothing left and removes it.
    for (int32 Left : {5, 4, 3, 2, 1, 0})
    {
        EndOfMove();
        EXPECT_EQ(Steal->leftTurn, Left);
        EXPECT_EQ(Items->items, TArray<IItemInterface*>{Steal});
    }
    FBoardEvents::Log.Empty();
    GEngine->ClearMessageHistory();
    EndOfMove();
    EXPECT_TRUE(Items->items.Num() == 0);
    EXPECT_EQ(FBoardEvents::Log, TArray<FString>{Received() ? "steal:onEnemyEndSteal" : "steal:onPlayerEndSteal"});
    EXPECT_TRUE(Infos().Contains("***ItemSteal expired***"));
    EXPECT_TRUE(IsValid(Steal)); // the actor stays
}

TEST_P(ItemInstantTest, StealEndsByTheCountThatContentLeavesIt)
{
    // Each pair is the count set and the move ends survived. With 2 the item lasts two ends and
    // goes at the third; -3 acts like 0, so the expiry must not test for exactly zero.
    for (auto [Set, Survives] : {std::pair{0, 0}, std::pair{2, 2}, std::pair{-3, 0}})
    {
        Items->items.Empty();
        AItemSteal* Steal = As<AItemSteal>(Use(EItemType::STEAL));
        Steal->leftTurn = Set;
        for (int32 I = 0; I < Survives; ++I)
            EndOfMove();
        EXPECT_EQ(Items->items.Num(), 1) << Set;
        EndOfMove();
        EXPECT_TRUE(Items->items.Num() == 0) << Set;
    }
}

TEST_P(ItemInstantTest, VisualizeEndsAtTheFirstMoveEndEndingOnlyOnTheUsersMachine)
{
    AItemVisualize* Visualize = As<AItemVisualize>(Use(EItemType::VISUALIZE));
    EXPECT_EQ(FBoardEvents::Matching("visualize:"),
              TArray<FString>{Received() ? "visualize:onEnemyUseVisualize" : "visualize:onPlayerUseVisualize"});
    EXPECT_TRUE(Infos().Contains(Received() ? "ItemVisualize::notifyBP_RPC" : "ItemVisualize::notifyBP_PC"));
    EXPECT_EQ(Sent, Received() ? TArray<FString>{} : TArray<FString>{"item 1 0 0 0"});
    EXPECT_EQ(Items->items, TArray<IItemInterface*>{Visualize});

    FBoardEvents::Log.Empty();
    GEngine->ClearMessageHistory();
    EndOfMove();
    EXPECT_TRUE(Items->items.Num() == 0);
    // Content hears of the end on the user's machine alone, but the item leaves the list and logs
    // its expiry on both.
    EXPECT_EQ(FBoardEvents::Log, Received() ? TArray<FString>{} : TArray<FString>{"visualize:onPlayerEndVisualize"});
    EXPECT_EQ(Infos(),
              (TArray<FString>{"ItemManager::afterMove() enter", "***ItemVisualize expired***", "items.size = 0"}));
    // Unlike Steal, whose actor stays after expiring, Visualize's actor is gone.
    EXPECT_FALSE(IsValid(Visualize));
}

INSTANTIATE_TEST_SUITE_P(Sides, ItemInstantTest, ::testing::Values(false, true),
                         [](const auto& I) { return I.param ? "Received" : "Local"; });

TEST_F(ItemTest, AnInstantItemEndsTheSelectionAndTakesTheInputAtOnce)
{
    // A selected ghost and a highlighted square are set up so that the item has something to
    // clear.
    GM->SelectGhost(4, false);
    Cell(3, 3)->SquareActor->Highlight(ESquareHighlightType::SH_Movable);
    GM->EnableInput(W.Player());
    FBoardEvents::Log.Empty();
    Sent.Empty();
    IItemInterface* Steal = Choose(EItemType::STEAL);
    EXPECT_EQ(FBoardEvents::Matching("gh4:"), TArray<FString>{"gh4:OnDeselected true"});
    EXPECT_EQ(Highlight(3, 3), ESquareHighlightType::SH_None);
    EXPECT_EQ(Items->currentItemPtr, nullptr);

    // Yes and No do nothing; a direction only logs the default text.
    FBoardEvents::Log.Empty();
    GEngine->ClearMessageHistory();
    Steal->handle_yes();
    Steal->handle_no();
    Steal->handle_direction(EDirectionU::Up);
    EXPECT_TRUE(FBoardEvents::Log.Num() == 0);
    EXPECT_EQ(Infos(), TArray<FString>{"AItemBase::handle_direction"});
    // Still the one message from choosing the item: the late Yes has not sent the use again.
    EXPECT_EQ(Sent, TArray<FString>{"item 0 0 0 0"});
}

TEST_F(ItemTest, VisualizeListsTheGhostsOnTheBoardAndCallsNoneAnEnemy)
{
    AItemVisualize* Visualize = As<AItemVisualize>(Receive(EItemType::VISUALIZE, 0));
    Place(9, 2, 2);
    GM->MoveGhost(SquareId(2, 1), SquareId(2, 2), false); // ghost 4 captures ghost 9
    TArray<int32> Ids;
    for (AGhostActor* G : Visualize->getAllGhosts())
        Ids.Add(G->GhostId);
    // The list follows the squares rather than the ids: ghost 4, now on row 2, comes after 5, 6
    // and 7 on row 1. The captured ghost 9 is missing.
    EXPECT_EQ(Ids, (TArray<int32>{0, 1, 2, 3, 5, 6, 7, 4, 8, 10, 11, 12, 13, 14, 15}));
    // The answer is false for player 2's ghosts as well, and for the captured one.
    for (int32 Id = 0; Id < 16; ++Id)
        EXPECT_FALSE(Visualize->isEnemyGhost(Id));
}
