#include "ExitGames/Common/Values.h"
#include "ItemTestContent.h"

// The peer's moves, exchanges and item uses against the rules, handed to the receiver as they
// arrive: each one the rules do not allow is refused with a notice, leaves the board, the marks,
// the counters and the turn as they were, and ends the match for this player; the honest ones
// between them are carried out. This machine is player 1 (ghosts 0 to 7, rows 0 and 1); the peer
// is player 2 (ghosts 8 to 15, rows 4 and 5). Even ids are blue, odd ones red.

using namespace ExitGames::Common;
using BoardRules::ERefusal;

namespace
{
// The commands under key 1 of a request.
constexpr uint8 ComMove = 72, ComExchange = 73, ComItem = 74, ComSelectGhost = 81;
const char* CommandName(uint8 Command)
{
    return Command == ComMove ? "COM_MOVE" : Command == ComExchange ? "COM_EXCHANGE" : "COM_ITEM";
}

class RefusedCommands : public GameManagerTest
{
protected:
    RefusedCommands()
    {
        Items = W.Spawn<AItemManager>(TestItemManagerClass());
        S = FirstActor<AWispenStateManager>(W);
        // The match at its first turn, where the peer's moves and items are carried out at once.
        for (const char* Step : {"ReadyGhostArrangement", "ReadyGhostMove"})
            EXPECT_EQ(CallFunctionByName<void()>(S, FName(Step)), ECallResult::Ran) << Step;
        EXPECT_EQ(CallFunctionByName<void(bool)>(S, FName("CheckTurnChange"), true), ECallResult::Ran);
        FRecordedPhases::Events.Empty();
    }
    static Hashtable Table(uint8 Command, std::initializer_list<int32> Args)
    {
        Hashtable T;
        T.put(uint8(1), Object(Command));
        uint8 Key = 2;
        for (const int32 A : Args)
            T.put(Key++, Object(int32_t(A)));
        return T;
    }
    Hashtable Move(int32 FromC, int32 FromR, int32 ToC, int32 ToR)
    {
        return Table(ComMove, {SquareId(FromC, FromR), SquareId(ToC, ToR)});
    }
    static Hashtable Exchange(int32 A, int32 B) { return Table(ComExchange, {A, B}); }
    static Hashtable Item(EItemType Type, int32 Target) { return Table(ComItem, {int32(Type), Target, 0, 0}); }
    // Everything a command could change: every cell's ghost, colour and marks, both scores, the
    // turn, the active items, and which ghosts are selected.
    FString Snapshot()
    {
        FString Out;
        for (ACellActor* C : Board->Cells)
        {
            const AGhostActor* G = C->GhostActor;
            Out += FString::Printf("%d:%d/%d/%d/%d/%d ", C->SquareActor->SquareId, G ? G->GhostId : -1,
                                   G ? G->Color : -1, G ? int32(G->ItemOnGhost) : -1, G ? int32(G->IsSelected) : -1,
                                   int32(C->SquareActor->ItemOnSquare));
        }
        for (const APlayerBattleState* P : {GM->Player1BattleState, GM->Player2BattleState})
            Out += FString::Printf("| %d %d %d %d %d ", P->KillRedNum, P->KillBlueNum, P->DeathRedNum, P->DeathBlueNum,
                                   int32(P->ReachReason));
        return Out + FString::Printf("| turn %d items %d", S->TurnPlayerNumber, Items->items.Num());
    }
    // Hands the command over as a request from the peer and expects it refused for Why.
    void ExpectRefused(const char* What, const Hashtable& T, ERefusal Why)
    {
        SCOPED_TRACE(What);
        S->bOpponentCheated = false;
        FRecordedPhases::Events.Empty();
        const FString Before = Snapshot();
        const FString Notice =
            FString::Printf("[ERROR] Refused %s from the opponent: %s",
                            CommandName(T.getValueOr<uint8_t>(uint8_t(1), 0)), BoardRules::RefusalName(Why));
        const int32 Notices = W.CountShown(*Notice);
        S->OnReceiveRequest(T);
        EXPECT_EQ(W.CountShown(*Notice), Notices + 1) << *Notice;
        EXPECT_EQ(Snapshot(), Before);
        EXPECT_TRUE(S->bOpponentCheated);
        EXPECT_EQ(FRecordedPhases::Events, TArray<FString>{"OpponentCheated"});
    }
    // Hands the command over and expects it carried out.
    void ExpectCarriedOut(const char* What, const Hashtable& T)
    {
        SCOPED_TRACE(What);
        S->bOpponentCheated = false;
        FRecordedPhases::Events.Empty();
        const FString Before = Snapshot();
        S->OnReceiveRequest(T);
        EXPECT_NE(Snapshot(), Before);
        EXPECT_FALSE(S->bOpponentCheated);
        EXPECT_TRUE(FRecordedPhases::Events.Num() == 0);
    }

    AItemManager* Items = nullptr;
    AWispenStateManager* S = nullptr;
};
} // namespace

TEST_F(RefusedCommands, EachKindOfIllegalCommandIsRefusedAndChangesNothing)
{
    using I = EItemType;
    Place(12, 1, 5);                                                     // blue, beside player 2's own goal (0,5)
    Place(9, 1, 4);                                                      // red, beside the filler (0,4)
    Place(15, 1, 0);                                                     // red, beside player 1's goal (0,0)
    Cell(2, 3)->SquareActor->ItemOnSquare = EItemTypeOnSquare::PROHIBIT; // in front of ghost 8 at (2,4)
    Board->FindGhost(10)->ItemOnGhost = EItemTypeOnGhost::SPY;

    // Player 1 moves first: before its move the peer may not move or use an item.
    ExpectRefused("a move before the first", Move(5, 4, 5, 3), ERefusal::NotTheirTurn);
    ExpectRefused("an item before the first move", Item(I::STEAL, 0), ERefusal::NotTheirTurn);
    ExpectCarriedOut("an exchange of two own ghosts before the peer's first move", Exchange(13, 14));
    GM->MoveGhost(SquareId(5, 1), SquareId(5, 2), false);

    const struct
    {
        const char* What;
        Hashtable T;
        ERefusal Why;
    } Cases[] = {
        {"a move from an empty square", Move(3, 3, 3, 2), ERefusal::NoGhost},
        {"a move of this player's ghost", Move(5, 2, 5, 3), ERefusal::NotOwnGhost},
        {"a move of two squares", Move(4, 4, 4, 2), ERefusal::NotNeighbour},
        {"a diagonal move", Move(4, 4, 3, 3), ERefusal::NotNeighbour},
        {"a move onto an own ghost", Move(4, 4, 5, 4), ERefusal::OwnGhost},
        {"a move onto a filler", Move(1, 4, 0, 4), ERefusal::Filler},
        {"a move onto the own goal", Move(1, 5, 0, 5), ERefusal::OwnGoal},
        {"a red ghost onto the goal it would win on", Move(1, 0, 0, 0), ERefusal::OpponentGoalForRed},
        {"a move onto a prohibited square", Move(2, 4, 2, 3), ERefusal::Prohibited},
        {"a move between squares that do not exist", Table(ComMove, {99, 100}), ERefusal::NoSquare},
        {"an exchange of this player's ghosts", Exchange(0, 1), ERefusal::NotOwnGhost},
        {"an exchange with one of this player's ghosts", Exchange(8, 0), ERefusal::NotOwnGhost},
        {"an exchange of a ghost with itself", Exchange(8, 8), ERefusal::SameGhost},
        {"an exchange with a ghost that does not exist", Exchange(8, 99), ERefusal::NoGhost},
        {"a Warp where a ghost stands", Item(I::WARP, SquareId(4, 4)), ERefusal::Occupied},
        {"a Prohibit on a goal", Item(I::PROHIBIT, SquareId(0, 0)), ERefusal::NotField},
        {"a Prohibit on a prohibited square", Item(I::PROHIBIT, SquareId(2, 3)), ERefusal::Marked},
        {"a Dispel on an unmarked square", Item(I::DISPEL, SquareId(3, 2)), ERefusal::Unmarked},
        {"a Tie on this player's ghost", Item(I::TIE, 0), ERefusal::NotOwnGhost},
        {"a Sacrifice on a spied ghost", Item(I::SACRIFICE, 10), ERefusal::MarkRefused},
        {"a Spy on a ghost that does not exist", Item(I::SPY, 99), ERefusal::NoGhost},
        {"an item that does not exist", Table(ComItem, {9, 0, 0, 0}), ERefusal::UnknownItem},
    };
    for (const auto& C : Cases)
        ExpectRefused(C.What, C.T, C.Why);

    ExpectCarriedOut("the peer's move", Move(5, 4, 5, 3));
    EXPECT_EQ(GhostAt(5, 3)->GhostId, 11);
    ExpectRefused("an exchange after the peer's first move", Exchange(13, 14), ERefusal::ArrangementOver);
    ExpectRefused("a second move in a row", Move(5, 3, 4, 3), ERefusal::NotTheirTurn);
    ExpectRefused("an item out of turn", Item(I::STEAL, 0), ERefusal::NotTheirTurn);

    // The match is over for this player: the peer's later requests are not carried out.
    const FString Before = Snapshot();
    S->OnReceiveRequest(Table(ComSelectGhost, {8}));
    S->OnReceiveRequest(Move(4, 4, 4, 3));
    EXPECT_EQ(Snapshot(), Before);
    EXPECT_EQ(FRecordedPhases::Events, TArray<FString>{"OpponentCheated"});
}

// What an honest peer sends is carried out: items in effect, a blocked attack, the turns.
TEST_F(RefusedCommands, TheHonestPeersCommandsAreCarriedOut)
{
    using I = EItemType;
    GM->MoveGhost(SquareId(2, 1), SquareId(2, 2), false);
    // The peer ties its ghost 8 and prohibits (3,3); both hold on both machines.
    ExpectCarriedOut("a Tie on the peer's own ghost", Item(I::TIE, 8));
    ExpectCarriedOut("a Prohibit on an empty square", Item(I::PROHIBIT, SquareId(3, 3)));
    ExpectCarriedOut("a Warp with any shared value", Table(ComItem, {int32(I::WARP), SquareId(4, 3), -7, 0}));
    ExpectCarriedOut("the peer's step toward this player's ghost", Move(2, 4, 2, 3));
    // This player attacks the tied ghost: the attack is blocked, and the turn is the peer's again.
    GM->MoveGhost(SquareId(2, 2), SquareId(2, 3), false);
    EXPECT_EQ(GhostAt(2, 3)->GhostId, 8);
    ExpectCarriedOut("a capture", Move(2, 3, 2, 2));
    EXPECT_EQ(GhostAt(2, 2)->GhostId, 8);
    EXPECT_EQ(GM->Player2BattleState->KillBlueNum, 1); // ghost 4, blue
}
