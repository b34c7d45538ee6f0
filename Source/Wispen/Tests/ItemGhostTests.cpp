/*
 * Plays attacks on ghosts marked by Tie, Sacrifice and Spy, and follows each mark from the use of
 * the item to its end. The mirrored cases put the mark on ghost 4, attack it through MoveGhost and
 * then call afterMove themselves, so what happens during the move is checked apart from what
 * happens once it has ended. The messages sent and the events logged depend on which machine is
 * played, while the players' counters must come out the same on both. The plain cases cover
 * refused marks, two items on one ghost, moves that leave the items alone, and destroy.
 */
#include "ItemTestContent.h"
#include "MovementListener.h"
#include <array>

namespace
{
using D = EDirectionU;

// Player 1 marks its blue ghost 4 on (2,1); player 2's red ghost 9 on (2,2) attacks it. Run on
// player 1's machine with the use local and the attack received (false), and on player 2's
// machine with the use received and the attack local (true).
class ItemGhostMirrorTest : public ItemTest, public ::testing::WithParamInterface<bool>
{
protected:
    // The parameter is true on player 2's machine, so the base class is given its opposite.
    ItemGhostMirrorTest() : ItemTest(!GetParam()) {}
    bool OnPeer() const { return GetParam(); }

    // Returns the marking item with the event log and the sent messages emptied, so a test sees
    // only what the attack adds. The attacker is placed first, and the mark is checked before
    // returning.
    IItemInterface* MarkGhost4(EItemType Type)
    {
        Place(9, 2, 2);
        IItemInterface* Item = nullptr;
        if (OnPeer())
            Item = Receive(Type, 4);
        else
        {
            Item = Choose(Type);
            AimAndConfirm(Item, {D::Up}); // from ghost 0 on (2,0)
            // The message holds the item type, the target ghost and two unused numbers: a Tie,
            // type 5, gives "item 5 4 0 0".
            EXPECT_EQ(Sent, TArray<FString>{FString::Printf("item %d 4 0 0", int(Type))});
        }
        // Item types 5, 6 and 7 (Tie, Sacrifice, Spy) become marks 1, 2 and 3, hence the minus 4.
        EXPECT_EQ(Board->FindGhost(4)->ItemOnGhost, EItemTypeOnGhost(int(Type) - 4));
        FBoardEvents::Log.Empty();
        Sent.Empty();
        return Item;
    }
    // The last argument says whether the move was received: false on the peer, where player 2
    // attacks locally, and true on the user's machine.
    void Attack() { GM->MoveGhost(SquareId(2, 2), SquareId(2, 1), !OnPeer()); }
    // The order is blue kills, red kills, blue deaths, red deaths, so {0, 1, 1, 0} means one red
    // ghost killed and one blue ghost lost.
    std::array<int32, 4> Counts(const APlayerBattleState* P)
    {
        return {P->KillBlueNum, P->KillRedNum, P->DeathBlueNum, P->DeathRedNum};
    }
    FString Mine(bool bAttackerIsLocal) { return B(bAttackerIsLocal); }
};
} // namespace

TEST_P(ItemGhostMirrorTest, TieBlocksTheAttackAndTheAttackersAnimationStillEndsTheMove)
{
    auto* Listener = W.Spawn<AMovementListener>();
    // The listener is bound before the attack, so it would also catch an end reported too early or
    // twice.
    GM->DelegateOnGhostMovementFinished.AddDynamic(Listener, &AMovementListener::OnFinished);
    IItemInterface* Tie = MarkGhost4(EItemType::TIE);
    AGhostActor* Attacker = GhostAt(2, 2);
    Attack();
    EXPECT_EQ(GhostAt(2, 1)->GhostId, 4);
    EXPECT_EQ(GhostAt(2, 2)->GhostId, 9);
    EXPECT_EQ(Counts(GM->Player1BattleState), (std::array{0, 0, 0, 0}));
    EXPECT_EQ(Counts(GM->Player2BattleState), (std::array{0, 0, 0, 0}));
    // Tie reports the attack before the attacker is deselected. The flag is true where the
    // attacker belongs to the local player.
    EXPECT_EQ(FBoardEvents::Log, (TArray<FString>{"tie:onAttacked gh9", "gh9:OnDeselected " + Mine(OnPeer())}));
    // A blocked attack is still sent by the machine that made it, while a received one is not sent
    // back.
    EXPECT_EQ(Sent, OnPeer() ? TArray<FString>{FString::Printf("move %d %d", SquareId(2, 2), SquareId(2, 1))}
                             : TArray<FString>{});

    Attacker->OnGhostMovementFinished(Attacker); // content: the blocked attack has been played
    Items->afterMove(Attacker);
    EXPECT_EQ(Listener->Finished, TArray<int32>{9});
    // No binding may outlive the move, or a later animation of this ghost could be reported as the
    // end of this one.
    EXPECT_FALSE(Attacker->DelegateOnGhostMovementFinished.IsBound());
    EXPECT_EQ(Items->items, TArray<IItemInterface*>{Tie}); // for the rest of the match
}

TEST_P(ItemGhostMirrorTest, SacrificeTakesTheAttackerOffAndCountsItKilledByTheSacrificer)
{
    MarkGhost4(EItemType::SACRIFICE);
    AGhostActor* Attacker = GhostAt(2, 2);
    Attack();
    // The red attacker is killed by player 1; the blue sacrificed ghost is captured as usual.
    EXPECT_EQ(Counts(GM->Player1BattleState), (std::array{0, 1, 1, 0}));
    // Player 2 holds the mirror image: one blue ghost killed, one red ghost lost. Both losses are
    // counted during the move, before afterMove runs.
    EXPECT_EQ(Counts(GM->Player2BattleState), (std::array{1, 0, 0, 1}));
    // The display, raised by the move, shows the local side's counters with the sacrifice's.
    EXPECT_EQ(FBoardEvents::Matching("widget:"),
              TArray<FString>{OnPeer() ? "widget:OnSetKillDeathNum 0 1 1 0" : "widget:OnSetKillDeathNum 1 0 0 1"});
    // The capture goes through first: the attacker stands on the square until afterMove takes it
    // off the board.
    EXPECT_EQ(GhostAt(2, 1), Attacker);

    FBoardEvents::Log.Empty();
    Items->afterMove(Attacker);
    EXPECT_EQ(GhostAt(2, 1), nullptr);
    EXPECT_EQ(GhostAt(2, 2), nullptr);
    EXPECT_EQ(FBoardEvents::Log, TArray<FString>{"sacrifice:onAttacked gh9"});
    EXPECT_TRUE(Items->items.Num() == 0);
    EXPECT_TRUE(IsValid(Attacker)); // left to content
}

TEST_P(ItemGhostMirrorTest, SpyTellsWhoAttackedWithIsPlayerOnTheUsersMachine)
{
    MarkGhost4(EItemType::SPY);
    AGhostActor* Attacker = GhostAt(2, 2);
    Attack();
    EXPECT_EQ(GhostAt(2, 1), Attacker);
    // Spy does not interfere with the capture, so player 2 gets the blue kill and no red death is
    // counted.
    EXPECT_EQ(Counts(GM->Player2BattleState), (std::array{1, 0, 0, 0}));
    FBoardEvents::Log.Empty();
    Items->afterMove(Attacker);
    // Content is told on both machines, and the flag is true on the one where the Spy was used.
    // The item is then spent.
    EXPECT_EQ(FBoardEvents::Log, TArray<FString>{FString("spy:onAttacked gh9 ") + B(!OnPeer())});
    EXPECT_TRUE(Items->items.Num() == 0);
}

INSTANTIATE_TEST_SUITE_P(Machines, ItemGhostMirrorTest, ::testing::Values(false, true),
                         [](const auto& I) { return I.param ? "OnThePeer" : "OnTheUsers"; });

// Tries the three items against the four possible marks. An accepted item replaces the mark and
// sends one message; a refused one sends nothing and leaves the old mark.
TEST_F(ItemTest, EachGhostItemAcceptsOnlyAnOwnGhostWithAnAllowedMark)
{
    using M = EItemTypeOnGhost;
    struct FCase
    {
        EItemType Type;
        std::array<bool, 4> Accepts; // by the mark already on the ghost: NONE, TIE, SACRIFICE, SPY
    };
    const FCase Cases[] = {
        {EItemType::TIE, {true, true, true, true}},
        {EItemType::SACRIFICE, {true, true, true, false}},
        {EItemType::SPY, {true, true, false, true}},
    };
    for (const FCase& C : Cases)
        for (int32 Mark = 0; Mark < 4; ++Mark)
        {
            Sent.Empty();
            Board->FindGhost(0)->ItemOnGhost = M(Mark);
            IItemInterface* Item = Choose(C.Type);
            // Aiming goes on from where the last refused confirmation left it: two steps up from
            // (2,0) reach (2,2), two more reach (2,4), and four down return to ghost 0.
            AimAndConfirm(Item, {D::Up, D::Up}); // an empty cell
            AimAndConfirm(Item, {D::Up, D::Up}); // player 2's ghost 8 on (2,4)
            EXPECT_TRUE(Sent.Num() == 0);
            AimAndConfirm(Item, {D::Down, D::Down, D::Down, D::Down}); // the own ghost 0
            // For example, Spy on a ghost marked SACRIFICE sends nothing and the mark stays 2,
            // while Tie on the same ghost sends one message and the mark becomes 1.
            EXPECT_EQ(Sent.Num(), C.Accepts[Mark] ? 1 : 0) << int(C.Type) << " " << Mark;
            EXPECT_EQ(Board->FindGhost(0)->ItemOnGhost, C.Accepts[Mark] ? M(int(C.Type) - 4) : M(Mark));
            // A refused item is still being aimed, so No has to end it before the next round
            // chooses another.
            if (!C.Accepts[Mark])
                Item->handle_no();
            Items->items.Empty();
        }
}

TEST_F(ItemTest, ALaterSacrificeOnATiedGhostLeavesTheTieBlockingNothing)
{
    IItemInterface* Tie = Receive(EItemType::TIE, 4);
    IItemInterface* Sacrifice = Receive(EItemType::SACRIFICE, 4);
    // Both items are listed, but the ghost holds one mark, and the later Sacrifice has overwritten
    // the Tie's.
    EXPECT_EQ(Items->items, (TArray<IItemInterface*>{Tie, Sacrifice}));
    Place(8, 2, 2);
    AGhostActor* Attacker = GhostAt(2, 2);
    GM->MoveGhost(SquareId(2, 2), SquareId(2, 1), true);
    EXPECT_EQ(GhostAt(2, 1), Attacker);
    Items->afterMove(Attacker);
    // The Sacrifice is used up by the attack. The Tie stays listed although its mark is gone.
    EXPECT_EQ(Items->items, TArray<IItemInterface*>{Tie});
    EXPECT_TRUE(FBoardEvents::Matching("tie:onAttacked").Num() == 0);
    EXPECT_EQ(FBoardEvents::Matching("sacrifice:onAttacked"), TArray<FString>{"sacrifice:onAttacked gh8"});
}

TEST_F(ItemTest, MovesOfTheMarkedGhostOrOntoEmptyCellsConcernNoGhostItem)
{
    Receive(EItemType::TIE, 4);
    Receive(EItemType::SACRIFICE, 5);
    Receive(EItemType::SPY, 6);
    FBoardEvents::Log.Empty();
    MoveAndEnd(2, 1, 2, 2, false); // the tied ghost itself
    MoveAndEnd(3, 1, 3, 2, false); // the sacrificed one
    MoveAndEnd(4, 1, 4, 2, false); // the spied one
    MoveAndEnd(2, 4, 2, 3, true);  // onto an empty cell
    // Being listed is not enough to react: these items wait for an attack on the ghost they
    // marked.
    EXPECT_EQ(Items->items.Num(), 3);
    EXPECT_EQ(FBoardEvents::Matching("tie:").Num() + FBoardEvents::Matching("sacrifice:").Num() +
                  FBoardEvents::Matching("spy:").Num(),
              0);
    EXPECT_EQ(GhostAt(2, 2)->GhostId, 4);
    EXPECT_EQ(GhostAt(2, 3)->GhostId, 8);
}

// Two Sacrifices on one ghost: the attacker is counted and taken off once.
TEST_F(ItemTest, TwoSacrificesOnOneGhostCountTheAttackerOnce)
{
    Receive(EItemType::SACRIFICE, 4);
    Receive(EItemType::SACRIFICE, 4);
    Place(9, 2, 2);
    AGhostActor* Attacker = GhostAt(2, 2);
    GM->MoveGhost(SquareId(2, 2), SquareId(2, 1), true);
    // With both items listed before the attack, counting once per item would give 2 here.
    EXPECT_EQ(GM->Player1BattleState->KillRedNum, 1);
    EXPECT_EQ(GM->Player2BattleState->DeathRedNum, 1);
    FBoardEvents::Log.Empty();
    Items->afterMove(Attacker);
    EXPECT_EQ(GhostAt(2, 1), nullptr);
    // One of the two items tells content, yet both leave the list.
    EXPECT_EQ(FBoardEvents::Log, TArray<FString>{"sacrifice:onAttacked gh9"});
    EXPECT_TRUE(Items->items.Num() == 0);
}

TEST_F(ItemTest, DestroyClearsTheMarkAndTellsContentButKeepsTheItemListed)
{
    IItemInterface* Tie = Receive(EItemType::TIE, 4);
    IItemInterface* Spy = Receive(EItemType::SPY, 5);
    FBoardEvents::Log.Empty();
    Tie->destroy(true);
    Spy->destroy(true);
    Spy->destroy(false);
    EXPECT_EQ(Board->FindGhost(4)->ItemOnGhost, EItemTypeOnGhost::NONE);
    EXPECT_EQ(Board->FindGhost(5)->ItemOnGhost, EItemTypeOnGhost::NONE);
    // Spy hands content the opposite of the flag it was given, so destroy(true) is logged as false
    // and destroy(false) as true. The second call tells content again although the mark is already
    // cleared.
    EXPECT_EQ(FBoardEvents::Log,
              (TArray<FString>{"tie:onItemDestroyed", "spy:onItemDestroyed false", "spy:onItemDestroyed true"}));
    EXPECT_EQ(Items->items.Num(), 2);

    // A Tie without its mark blocks nothing.
    Place(8, 2, 2);
    GM->MoveGhost(SquareId(2, 2), SquareId(2, 1), true);
    EXPECT_EQ(GhostAt(2, 1)->GhostId, 8);
}
