/*
 * Drives the game manager directly on a board of ghosts and checks captures, moves, exchanges, the
 * end of the game, reach states and battle set-up. A test places ghosts or sets counters, calls
 * the manager, then reads the battle states, the board, the FBoardEvents log and, for outgoing
 * moves, Sent. Log entries carry a prefix for their source, such as gh8: or widget:, and Matching
 * picks them out by it. The log accumulates, so a test empties it where earlier events would blur
 * the next check. GameManagerTest plays as player 1, GameManagerPlayer2Test as player 2.
 */
#include "GameManagerFixture.h"
#include "MovementListener.h"
#include "CameraActor.h"
#include <array>

IMPLEMENT_CLASS(AMovementListener);
void AMovementListener::Register(TClassBuilder<AMovementListener>& B)
{
    // The listener is bound with AddDynamic further down, and dynamic delegates find their target
    // by function name, so the handler has to be registered under that name.
    B.Function<&AMovementListener::OnFinished>("OnFinished", {"ghost"});
}

// Ghost ids: player 1 holds 0-7, player 2 8-15; even ids are blue, odd ids red.
TEST_F(GameManagerTest, CapturesCountByColourAndTheDisplayShowsTheLocalSide)
{
    Place(8, 2, 2); // blue of player 2 in front of ghost 4
    Place(9, 3, 2); // red of player 2 in front of ghost 5
    GM->MoveGhost(SquareId(2, 1), SquareId(2, 2), false);
    GM->MoveGhost(SquareId(3, 1), SquareId(3, 2), false);
    GM->MoveGhost(SquareId(4, 1), SquareId(4, 2), false); // no capture
    const APlayerBattleState* P1 = GM->Player1BattleState;
    const APlayerBattleState* P2 = GM->Player2BattleState;
    // A capture is booked twice: as a kill for the captor and as a death for the victim's owner,
    // each under the victim's colour.
    EXPECT_EQ((std::array{P1->KillBlueNum, P1->KillRedNum, P1->DeathBlueNum, P1->DeathRedNum}),
              (std::array{1, 1, 0, 0}));
    EXPECT_EQ((std::array{P2->KillBlueNum, P2->KillRedNum, P2->DeathBlueNum, P2->DeathRedNum}),
              (std::array{0, 0, 1, 1}));
    // Red kills come first and blue kills second: capturing blue ghost 8 gives 0 1, then red ghost
    // 9 gives 1 1. The third entry shows that a move without a capture refreshes the display too.
    EXPECT_EQ(FBoardEvents::Matching("widget:"),
              (TArray<FString>{"widget:OnSetKillDeathNum 0 1 0 0", "widget:OnSetKillDeathNum 1 1 0 0",
                               "widget:OnSetKillDeathNum 1 1 0 0"}));
    EXPECT_EQ(FBoardEvents::Matching("gh8:"), TArray<FString>{"gh8:OnDie"});
    // The second flag tells whether the move captured: true for ghost 4, false for ghost 6, which
    // entered an empty square.
    EXPECT_EQ(FBoardEvents::Matching("gh4:"), TArray<FString>{"gh4:OnMove true true"});
    EXPECT_EQ(FBoardEvents::Matching("gh6:"), TArray<FString>{"gh6:OnMove true false"});
    EXPECT_EQ(GhostAt(2, 2)->GhostId, 4);
    // A move also reattaches the ghost actor to its new cell.
    EXPECT_EQ(GhostAt(2, 2)->GetAttachParentActor(), Cell(2, 2));
    EXPECT_EQ(GhostAt(2, 1), nullptr);
    EXPECT_FALSE(GM->InputActive);
    // A square id is 8 * row + column, so (2, 1) is sent as 10 and (2, 2) as 18.
    EXPECT_EQ(Sent, (TArray<FString>{"move 10 18", "move 11 19", "move 12 20"}));
}

// Only blue (0) and red (1) codes are counted; a capture of any other code scores for neither.
TEST_F(GameManagerTest, AVictimNeitherBlueNorRedCountsForNeitherScore)
{
    struct FCase
    {
        int32 Code, Victim, Column; // the victim of player 2 stands in front of player 1's ghost
    };
    // Each case has its own column because the capturing ghost has left row 1 afterwards. The
    // counters are not reset between cases, so a wrongly counted victim would also fail the later
    // ones.
    const FCase Cases[] = {{2, 8, 2}, {-1, 10, 3}, {255, 12, 4}};
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Code);
        Place(C.Victim, C.Column, 2);
        // The code is overwritten after placing, since id 8, 10 or 12 would otherwise make the
        // victim blue.
        GhostAt(C.Column, 2)->Color = C.Code;
        FBoardEvents::Log.Empty();
        ASSERT_TRUE(GM->MoveGhost(SquareId(C.Column, 1), SquareId(C.Column, 2), false));
        EXPECT_EQ(FBoardEvents::Matching(*FString::Printf("gh%d:", C.Victim)),
                  TArray<FString>{FString::Printf("gh%d:OnDie", C.Victim)});
        for (const APlayerBattleState* P : {GM->Player1BattleState, GM->Player2BattleState})
            EXPECT_EQ((std::array{P->KillBlueNum, P->KillRedNum, P->DeathBlueNum, P->DeathRedNum}),
                      (std::array{0, 0, 0, 0}));
    }
}

TEST_F(GameManagerPlayer2Test, TheDisplayShowsPlayer2sCountersOnPlayer2sMachine)
{
    Place(4, 2, 3); // blue of player 1 in front of player 2's ghost 8, which captures it
    // The last argument marks the move as received, yet the capture is still credited to the owner
    // of the capturing ghost.
    GM->MoveGhost(SquareId(2, 4), SquareId(2, 3), true);
    EXPECT_EQ(GM->Player2BattleState->KillBlueNum, 1);
    EXPECT_EQ(FBoardEvents::Matching("widget:"), TArray<FString>{"widget:OnSetKillDeathNum 0 1 0 0"});
    // The argument asks for the local side, so true yields player 2 here and player 1 in
    // GameManagerTest.
    EXPECT_EQ(GM->getBattleState(true), GM->Player2BattleState);
    EXPECT_EQ(GM->getBattleState(false), GM->Player1BattleState);
}

TEST_F(GameManagerTest, ReceivedMovesAreAppliedButNotSentAgain)
{
    // Switched on first so that the false expected below can only come from the move itself.
    GM->InputActive = true;
    GM->MoveGhost(SquareId(2, 4), SquareId(2, 3), true);
    EXPECT_EQ(FBoardEvents::Matching("gh8:"), TArray<FString>{"gh8:OnMove false false"});
    EXPECT_TRUE(Sent.Num() == 0);
    EXPECT_FALSE(GM->InputActive);
    EXPECT_EQ(GhostAt(2, 3)->GhostId, 8);

    // Ids that name no square, or a source without a ghost, change nothing.
    FBoardEvents::Log.Empty();
    // MoveGhost returns true for these ignored calls as well, so its result does not prove that a
    // ghost moved; the empty log and ghost 0 still on its square do.
    EXPECT_TRUE(GM->MoveGhost(99, SquareId(3, 3), true));
    EXPECT_TRUE(GM->MoveGhost(SquareId(3, 3), SquareId(3, 2), true));
    EXPECT_TRUE(GM->MoveGhost(SquareId(2, 0), -5, true));
    EXPECT_TRUE(FBoardEvents::Log.Num() == 0);
    EXPECT_EQ(GhostAt(2, 0)->GhostId, 0);
}

TEST_F(GameManagerTest, ExchangesSwapAndRelayTheEndOfTheFirstGhostsMovement)
{
    AMovementListener* Listener = W.Spawn<AMovementListener>();
    GM->DelegateOnGhostMovementFinished.AddDynamic(Listener, &AMovementListener::OnFinished);

    // Unlike MoveGhost, an exchange with an unknown id reports false, and nothing is sent.
    EXPECT_FALSE(GM->ExchangeGhosts(0, 42, false));
    EXPECT_TRUE(Sent.Num() == 0);
    GM->InputActive = true;
    EXPECT_TRUE(GM->ExchangeGhosts(8, 9, true)); // the peer's ghosts: input stays on here
    EXPECT_TRUE(GM->InputActive);
    EXPECT_EQ(GhostAt(2, 4)->GhostId, 9);
    EXPECT_EQ(FBoardEvents::Matching("gh"), (TArray<FString>{"gh8:OnMove false false", "gh9:OnMove false false"}));

    AGhostActor* G8 = Board->FindGhost(8);
    AGhostActor* G9 = Board->FindGhost(9);
    G9->OnGhostMovementFinished(G9); // only ghost A is bound
    G8->OnGhostMovementFinished(G8);
    G8->OnGhostMovementFinished(G8); // the binding went with the first report
    EXPECT_EQ(Listener->Finished, TArray<int32>{8});
}

TEST_F(GameManagerTest, FourBlueCapturesOrFourRedLossesWin)
{
    int32 Winner = -1, Loser = -1;
    EXPECT_FALSE(GM->CheckGameEnd(Winner, Loser, true));
    // Without a winner the output arguments keep the values they came in with.
    EXPECT_EQ(Winner, -1);
    GM->Player1BattleState->KillBlueNum = 4;
    EXPECT_TRUE(GM->CheckGameEnd(Winner, Loser, true));
    EXPECT_EQ(Winner, 1);
    EXPECT_EQ(Loser, 2);
    // Both sides' ghosts hear the result, each with whether its own side won.
    EXPECT_EQ(FBoardEvents::Matching("gh0:"), TArray<FString>{"gh0:OnFinish true"});
    EXPECT_EQ(FBoardEvents::Matching("gh15:"), TArray<FString>{"gh15:OnFinish false"});

    // Cleared so that player 1's win no longer holds and the lost red ghosts decide alone.
    GM->Player1BattleState->KillBlueNum = 0;
    GM->Player2BattleState->DeathRedNum = 4;
    EXPECT_TRUE(GM->CheckGameEnd(Winner, Loser, false));
    EXPECT_EQ(Winner, 2);
}

TEST_F(GameManagerTest, ABlueGhostOnTheOpponentsGoalWinsARedOneDoesNot)
{
    int32 Winner = -1, Loser = -1;
    // The goals of this side are the corners (0, 5) and (7, 5). The red ghost stays on its corner
    // while the blue one takes the other.
    Place(3, 7, 5); // red on player 2's side goal
    EXPECT_FALSE(GM->CheckGameEnd(Winner, Loser, true));
    Place(2, 0, 5); // blue
    EXPECT_TRUE(GM->CheckGameEnd(Winner, Loser, true));
    EXPECT_EQ(Winner, 1);
}

TEST_F(GameManagerTest, WhenBothWinThePlayerWhoDidNotMoveLastWins)
{
    GM->Player1BattleState->KillBlueNum = 4;
    GM->Player2BattleState->KillBlueNum = 4;
    int32 Winner = -1, Loser = -1;
    // The third argument says whether the local player moved last; it decides only when both sides
    // meet a winning condition.
    GM->CheckGameEnd(Winner, Loser, true); // the local player 1 moved last
    EXPECT_EQ(Winner, 2);
    GM->CheckGameEnd(Winner, Loser, false);
    EXPECT_EQ(Winner, 1);
}

TEST_F(GameManagerTest, ReachReasonsAndTheirPriority)
{
    bool R1 = false, R2 = false;
    EXPECT_FALSE(GM->CheckReach(R1, R2));
    EXPECT_EQ(GM->Player1BattleState->ReachReason, EReachReason::None);

    struct FCase
    {
        int32 KillBlue, DeathRed;
        int32 GhostId, C, R; // -1: no ghost placed
        bool bReach;
        EReachReason Reason;
    };
    // Order matters: the last row expects the reason left by the row before it. Three is the reach
    // threshold, one short of a win, and 5 still counts. (1, 5) touches goal (0, 5) and (7, 4)
    // touches (7, 5), while (1, 4) is one step off in both directions.
    const FCase Cases[] = {
        {3, 0, -1, 0, 0, true, EReachReason::GetBlue},
        {0, 3, -1, 0, 0, true, EReachReason::GetRed},
        {0, 5, -1, 0, 0, true, EReachReason::GetRed},
        {3, 3, 2, 1, 5, true, EReachReason::GoalBlue}, // a goal neighbour wins over the counters
        {0, 0, 3, 7, 4, true, EReachReason::GoalRed},
        {2, 0, 2, 1, 4, false, EReachReason::GoalRed}, // diagonal: no reach, the old reason stays
    };
    for (const FCase& C : Cases)
    {
        GM->Player1BattleState->KillBlueNum = C.KillBlue;
        GM->Player1BattleState->DeathRedNum = C.DeathRed;
        if (C.GhostId >= 0)
            Place(C.GhostId, C.C, C.R);
        EXPECT_EQ(GM->CheckReach(R1, R2), C.bReach);
        EXPECT_EQ(R1, C.bReach);
        EXPECT_FALSE(R2);
        EXPECT_EQ(GM->Player1BattleState->ReachReason, C.Reason);
        // Id + 2 in row 0 is the start square only for ids 0 to 3: ghost 2 returns to (4, 0), but
        // ghost 4 starts in row 1.
        if (C.GhostId >= 0)
            Place(C.GhostId, C.GhostId + 2, 0); // back to its start square
    }

    // A ghost whose code is neither blue nor red next to the goal gives no goal reason.
    Place(2, 1, 5);
    GhostAt(1, 5)->Color = 2;
    GM->Player1BattleState->KillBlueNum = 0;
    GM->Player1BattleState->DeathRedNum = 0;
    EXPECT_FALSE(GM->CheckReach(R1, R2));
    EXPECT_EQ(GM->Player1BattleState->ReachReason, EReachReason::GoalRed); // unchanged
    // The counters still give a reach while the uncounted ghost stands beside the goal.
    GM->Player1BattleState->KillBlueNum = 3;
    EXPECT_TRUE(GM->CheckReach(R1, R2));
    EXPECT_EQ(GM->Player1BattleState->ReachReason, EReachReason::GetBlue);
}

TEST_F(GameManagerTest, SetUpNotificationsAndArrangement)
{
    GM->StartPositioning();
    EXPECT_EQ(FBoardEvents::Matching("gh0:"), TArray<FString>{"gh0:OnPositioningStart"});
    // Positioning is announced to the local side's ghosts only, whereas the game start below
    // reaches the opponent's too.
    EXPECT_TRUE(FBoardEvents::Matching("gh8:").Num() == 0);
    GM->NotifyGameStart();
    EXPECT_EQ(FBoardEvents::Matching("gh8:"), TArray<FString>{"gh8:OnGameStart"});
    // Each pair is colour first, then ghost id. Both colours are the reverse of what the ids
    // imply, so an arrangement that was not applied would show.
    GM->ApplyArrangement({{1, 8}, {0, 9}});
    EXPECT_EQ(Board->FindGhost(8)->Color, 1);
    EXPECT_EQ(Board->FindGhost(9)->Color, 0);
    EXPECT_TRUE(GM->getInputActive());
    GM->setInputActive(false);
    EXPECT_FALSE(GM->getInputActive());
}

TEST_F(GameManagerTest, InitBattleSpawnsTheConfiguredScoreClassAndNamesPlayer1)
{
    EXPECT_EQ(GM->Player1BattleState->GetClass(),
              UE::Reflection::FindClassByPath("/Game/GameMain/Blueprints/PlayerBattleStateBP"));
    EXPECT_EQ(GM->Player1BattleState->GetAttachParentActor(), GM);
    EXPECT_EQ(GM->Player1BattleState->Name, "Ann");
    EXPECT_EQ(GM->Player2BattleState->PlayerId, 2);
    EXPECT_NE(GM->BattleStateWidget, nullptr);
    EXPECT_EQ(GM->getBattleState(true), GM->Player1BattleState);
}

TEST_F(GameManagerPlayer2Test, InitBattleSwitchesToTheCameraOfTheLocalSide)
{
    const FPlayerInfo P1{1, "Ann", EPlayerType::CT_Mireyo}, P2{2, "Bo", EPlayerType::CT_Bort};
    GM->CameraPlayer1 = W.Spawn<ACameraActor>();
    // The final false makes player 2 the local side, so the camera set for player 1 must not be
    // used instead.
    GM->InitBattle(P1, P2, false); // player 2's camera is unset: no event
    EXPECT_TRUE(FBoardEvents::Matching("gm:").Num() == 0);
    GM->CameraPlayer2 = W.Spawn<ACameraActor>();
    GM->InitBattle(P1, P2, false);
    EXPECT_EQ(FBoardEvents::Matching("gm:"), TArray<FString>{"gm:SwitchCamera camera"});
    // One entry for each InitBattle call above; the name is player 1's even though player 2 is
    // local.
    EXPECT_EQ(FBoardEvents::Matching("widget:OnSetName"),
              (TArray<FString>{"widget:OnSetName Ann", "widget:OnSetName Ann"}));
}
