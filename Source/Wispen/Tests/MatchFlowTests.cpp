/*
 * Drives the state manager through a match by calling its functions by name, from loading over cut
 * scene, summons and arrangement to turns, victory and quitting. Phases are queued and reach the
 * recorder on a later frame, so the tests run frames before they read them, while turn and end
 * events are read directly after the call that causes them. The fixture clears the shared
 * recorders once the level has started, and each test then looks at the phases, events, warnings
 * and manager state that its own calls produce. An online variant runs the same level without a
 * room to show the client side.
 */
#include "GameManagerFixture.h"

namespace
{
using ES = ENetworkSequence;

// A level with every manager and the recording content; the flow is driven as content drives it.
class MatchFlow : public ::testing::Test
{
protected:
    // The level is built and started in the initializer of W, so the managers exist when the body
    // looks them up. The first frame comes before the recorders are emptied, which keeps the
    // Initial phase out of the tests' expectations.
    explicit MatchFlow(bool bOffline = true) : W(Level(bOffline))
    {
        S = FirstActor<AWispenStateManager>(W);
        GM = FirstActor<AWispenGameManager>(W);
        Board = FirstActor<ABoardManager>(W);
        W.Frames(1); // Initial
        FRecordedPhases::Phases.Empty();
        FRecordedPhases::Events.Empty();
        FBoardEvents::Log.Empty();
        W.Player(); // the controller exists from play
    }
    static FLevelDescription Level(bool bOffline)
    {
        FLevelDescription L = BoardTestLevel();
        // The flag is captured by value because the setup function is kept in the description and
        // runs after this function has returned.
        for (FLevelActor& A : L.Actors)
            if (A.Class == AWispenNetworkManager::StaticClass())
                A.Setup = [bOffline](AActor* N) { static_cast<AWispenNetworkManager*>(N)->OfflineMode = bOffline; };
        L.Actors.Add({TestBattleStateWidgetClass(), {}, {}, {}});
        return L;
    }
    // A failed ASSERT returns from this helper only: the failure is reported with the function's
    // name, and the calling test carries on.
    void Call(const char* Name) { ASSERT_EQ(CallFunctionByName<void()>(S, FName(Name)), ECallResult::Ran) << Name; }
    void Summons()
    {
        ASSERT_EQ(CallFunctionByName<void(ECharacterType)>(S, FName("SummonsPlayer"), ECharacterType::CT_Lio),
                  ECallResult::Ran);
        ASSERT_EQ(CallFunctionByName<void(ECharacterType)>(S, FName("SummonsEnemy"), ECharacterType::CT_Vos),
                  ECallResult::Ran);
    }
    void TurnChange(bool bFirst)
    {
        ASSERT_EQ(CallFunctionByName<void(bool)>(S, FName("CheckTurnChange"), bFirst), ECallResult::Ran);
    }
    // Loading to the first turn, offline, with fixed colours (even ids blue).
    void PlayToFirstTurn()
    {
        S->SetPlayerInfo("Ann", EPlayerType::CT_Mireyo, true);
        S->SetPlayerInfo("AI", EPlayerType::CT_Bort, false);
        Call("InitGameBinding");
        Call("OnFinishLoadGame");
        Call("OnFinishCutScene");
        Summons();
        // The ghosts exist only after the summons, so their colours are set here and not earlier.
        for (int32 Id = 0; Id < 16; ++Id)
            Board->SetGhostColor(Id, Id % 2);
        Call("OnFinishSummons");
        Call("ReadyGhostArrangement");
        Call("OnReadyStartGame");
        Call("ReadyGhostMove");
        TurnChange(true);
        // Whatever the opening stages recorded is dropped, so a test that starts from here can
        // compare the whole list of events.
        FRecordedPhases::Phases.Empty();
        FRecordedPhases::Events.Empty();
        FBoardEvents::Log.Empty();
    }
    int32 SquareId(int32 C, int32 R) { return Board->FindCell(C, R)->SquareActor->SquareId; }
    // Keeps warnings and errors and leaves out the information lines, in the order in which the
    // world returns them.
    TArray<FString> Warnings()
    {
        TArray<FString> Out;
        for (const FString& M : W.MessageTexts())
            if (M.StartsWith("[WARN] ") || M.StartsWith("[ERROR] "))
                Out.Add(M);
        return Out;
    }

    FTestWorld W;
    AWispenStateManager* S = nullptr;
    AWispenGameManager* GM = nullptr;
    ABoardManager* Board = nullptr;
};

class OnlineMatchFlow : public MatchFlow
{
protected:
    OnlineMatchFlow() : MatchFlow(false) {}
};
} // namespace

TEST_F(MatchFlow, OfflineStagesQueueTheirPhasesForNow)
{
    S->SetPlayerInfo("Ann", EPlayerType::CT_Mireyo, true);
    S->SetPlayerInfo("AI", EPlayerType::CT_Bort, false);
    Call("OnFinishLoadGame");
    EXPECT_FALSE(GM->InputActive);
    EXPECT_EQ(GM->Player1BattleState->PlayerId, 1);
    EXPECT_EQ(GM->Player1BattleState->Name, "Ann");
    EXPECT_EQ(GM->Player2BattleState->PlayerId, 2);
    EXPECT_TRUE(GM->IsPlayer1Side);
    EXPECT_EQ(Board->Cells.Num(), 48);

    Call("OnFinishCutScene");
    // The call only queues the phase; the recorder sees it after a frame.
    W.Frames(1);
    EXPECT_EQ(FRecordedPhases::Phases, TArray<ES>{ES::Summons});
    Summons();
    EXPECT_EQ(Board->FindCell(2, 0)->GhostActor->OwnerPlayerId, 1);
    EXPECT_EQ(Board->FindCell(2, 5)->GhostActor->OwnerPlayerId, 2);
    Call("OnFinishSummons");
    // The end of the summons does not assign the local player yet; that number becomes 1 when the
    // arrangement starts.
    EXPECT_EQ(GM->LocalPlayerId, 0);
    W.Frames(1);
    Call("OnReadyStartGame");
    W.Frames(1);
    EXPECT_EQ(FRecordedPhases::Phases, (TArray<ES>{ES::Summons, ES::Arranging, ES::Game}));
    EXPECT_TRUE(S->IsMasterClient());
}

namespace
{
// The handshake flags, reached through member pointers taken in a derived scope.
struct FHandshakeFlags : AWispenStateManager
{
    // Naming the members through the derived type gives access to them, while the pointers keep
    // the base type, so they work on a plain AWispenStateManager without a cast.
    static constexpr bool AWispenStateManager::*RemoteCutScene = &FHandshakeFlags::IsRemoteCutSceneFinished;
    static constexpr bool AWispenStateManager::*RemoteReady = &FHandshakeFlags::IsRemoteReadyToStart;
};
} // namespace

// Offline counts as master: a handshake from the remote side is recorded, and the phase is
// still queued once, by the local handshake.
TEST_F(MatchFlow, OfflineRemoteHandshakesAreRecordedAsOnTheMaster)
{
    struct FCase
    {
        const char* Local;
        void (AWispenStateManager::*Remote)();
        bool AWispenStateManager::*RemoteFlag;
        ES Phase;
        bool bRemoteFirst;
    };
    const FCase Cases[] = {
        {"OnFinishCutScene", &AWispenStateManager::OnRemoteFinishCutScene, FHandshakeFlags::RemoteCutScene, ES::Summons,
         true},
        {"OnFinishCutScene", &AWispenStateManager::OnRemoteFinishCutScene, FHandshakeFlags::RemoteCutScene, ES::Summons,
         false},
        {"OnReadyStartGame", &AWispenStateManager::OnRemoteReadyGameStart, FHandshakeFlags::RemoteReady, ES::Game,
         true},
        {"OnReadyStartGame", &AWispenStateManager::OnRemoteReadyGameStart, FHandshakeFlags::RemoteReady, ES::Game,
         false},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(testing::Message() << C.Local << (C.bRemoteFirst ? ", remote first" : ", local first"));
        // The handshake flags stay set once recorded, so each case gets a manager of its own.
        AWispenStateManager* Fresh = W.Spawn<AWispenStateManager>(TestStateManagerClass());
        W.Frames(1); // Initial
        FRecordedPhases::Phases.Empty();
        if (C.bRemoteFirst)
        {
            (Fresh->*C.Remote)();
            // The remote handshake alone sets its flag but queues nothing, which the frame after
            // it shows.
            EXPECT_TRUE(Fresh->*C.RemoteFlag);
            W.Frames(1);
            EXPECT_TRUE(FRecordedPhases::Phases.Num() == 0); // the local side has not finished
        }
        ASSERT_EQ(CallFunctionByName<void()>(Fresh, FName(C.Local)), ECallResult::Ran);
        if (!C.bRemoteFirst)
            (Fresh->*C.Remote)();
        EXPECT_TRUE(Fresh->*C.RemoteFlag);
        // One frame is enough to deliver a queued phase; the extra ones would bring out a second
        // copy if both handshakes had queued it.
        W.Frames(3);
        EXPECT_EQ(FRecordedPhases::Phases, TArray<ES>{C.Phase});
        Fresh->Destroy();
        W.Frames(1);
    }
}

// Ids 0 to 7 are the local player's, so ghost 0 is told that positioning starts and ghost 8 is
// not.
TEST_F(MatchFlow, ArrangementRestartsTheExchangeSelectionAfterOwnGhostsOnly)
{
    S->SetPlayerInfo("Ann", EPlayerType::CT_Mireyo, true);
    Call("InitGameBinding");
    Call("OnFinishLoadGame");
    Summons();
    FBoardEvents::Log.Empty();
    Call("ReadyGhostArrangement");
    EXPECT_EQ(GM->LocalPlayerId, 1);
    EXPECT_EQ(GM->SelectionMode, 0);
    EXPECT_EQ(GM->SelectionState, 1);
    EXPECT_EQ(FBoardEvents::Matching("gh0:"), TArray<FString>{"gh0:OnPositioningStart"});
    EXPECT_TRUE(FBoardEvents::Matching("gh8:").Num() == 0);

    ASSERT_TRUE(GM->ExchangeGhosts(0, 1, false));
    EXPECT_FALSE(GM->InputActive);
    AGhostActor* G0 = Board->FindGhost(0);
    // Set to 0 by hand, so the 1 after the movement shows that the selection was started again.
    // The exchange had switched input off, and the end of the movement switches it back on.
    GM->SelectionState = 0;
    G0->OnGhostMovementFinished(G0);
    EXPECT_TRUE(GM->InputActive);
    EXPECT_EQ(GM->SelectionState, 1);

    // Input is off before the opponent's exchange, so its staying off shows that a movement of
    // ghost 8 does not restart the local selection.
    GM->InputActive = false;
    ASSERT_TRUE(GM->ExchangeGhosts(8, 9, true)); // the opponent's
    AGhostActor* G8 = Board->FindGhost(8);
    G8->OnGhostMovementFinished(G8);
    EXPECT_FALSE(GM->InputActive);
}

TEST_F(MatchFlow, TurnsAlternateWithNoticesAndEvents)
{
    PlayToFirstTurn();
    EXPECT_EQ(S->TurnPlayerNumber, 1);
    EXPECT_TRUE(GM->InputActive);
    EXPECT_EQ(GM->SelectionMode, 1);
    EXPECT_EQ(FBoardEvents::Matching("gh").Num(), 0);

    // The local move: the bound callback clears the highlights and switches input off.
    GM->MoveGhost(SquareId(2, 1), SquareId(2, 2), false);
    EXPECT_FALSE(GM->InputActive);
    AGhostActor* Mover = Board->FindCell(2, 2)->GhostActor;
    Mover->OnGhostMovementFinished(Mover);
    EXPECT_EQ(FRecordedPhases::Events, TArray<FString>{"ChangeTurn 1 0 0 0"});
    // The end of the local move leaves this number at 1. The test sets it to 2 to stand for the
    // opponent's turn, and the end of the opponent's move brings it back to 1.
    EXPECT_EQ(S->TurnPlayerNumber, 1);
    EXPECT_FALSE(GM->InputActive);

    // The opponent's move (as the battle AI makes it).
    S->TurnPlayerNumber = 2;
    GM->MoveGhost(SquareId(2, 4), SquareId(2, 3), true);
    AGhostActor* Theirs = Board->FindCell(2, 3)->GhostActor;
    Theirs->OnGhostMovementFinished(Theirs);
    EXPECT_EQ(FRecordedPhases::Events.Last(), "ChangeTurn 1 1 0 0");
    EXPECT_EQ(S->TurnPlayerNumber, 1);
    EXPECT_TRUE(GM->InputActive);
    EXPECT_EQ(GM->SelectionState, 1);
    EXPECT_EQ(Warnings(), (TArray<FString>{"[WARN] Turn to other", "[WARN] Turn to me"}));
}

// Three blue kills on player 1's record are enough for the reach notice, which comes before the
// turn notice. The handler is called directly with no ghost, so the result rests on the records
// and the turn number alone.
TEST_F(MatchFlow, ReachIsAnnouncedByPlayerLetter)
{
    PlayToFirstTurn();
    GM->Player1BattleState->KillBlueNum = 3;
    S->TurnPlayerNumber = 2;
    S->OnFinishPlayMove(nullptr);
    EXPECT_EQ(Warnings(), (TArray<FString>{"[WARN] プレイヤーAはリーチです！", "[WARN] Turn to me"}));
    EXPECT_EQ(FRecordedPhases::Events, TArray<FString>{"ChangeTurn 1 1 1 0"});
    // Checked on the raw messages because Warnings() leaves out the information lines.
    EXPECT_EQ(W.MessageTexts()[0], "[INFO] offline: OnFInishPlayMove");
}

// Four blue kills end the game where three only announce reach. EndGame is then the sole event,
// and the turn number stays at 2 because no turn change follows.
TEST_F(MatchFlow, AWinningMoveEndsTheGameWithoutATurnChange)
{
    PlayToFirstTurn();
    GM->Player2BattleState->KillBlueNum = 4;
    S->TurnPlayerNumber = 2; // the AI moved last
    // Move mode is set first, so the zeros below show that the end of the game resets the
    // selection. Input stays on all the same.
    GM->SelectionMode = 1;
    S->OnFinishPlayMove(nullptr);
    EXPECT_EQ(FRecordedPhases::Events, TArray<FString>{"EndGame 0"});
    EXPECT_EQ(GM->SelectionMode, 0);
    EXPECT_EQ(GM->SelectionState, 0);
    EXPECT_TRUE(GM->InputActive);
    EXPECT_EQ(S->TurnPlayerNumber, 2);
}

TEST_F(MatchFlow, QuitBattleResetsPhaseAndTurnAndReleasesTheRecords)
{
    PlayToFirstTurn();
    S->CurrentNetworkSequence = ES::Game;
    Call("QuitBattle");
    EXPECT_EQ(S->CurrentNetworkSequence, ES::Initial);
    EXPECT_EQ(S->TurnPlayerNumber, 0);
    // Without records the calls that need them change nothing.
    S->SetPlayerInfo("X", EPlayerType::CT_Bort, true);
    // The type just passed in, CT_Bort, is not stored once the records are released.
    EXPECT_EQ(S->GetPlayerType(true), EPlayerType::CT_Mireyo);
    S->OnFinishPlayMove(nullptr);
    EXPECT_TRUE(FRecordedPhases::Events.Num() == 0);
}

// Without a room this machine does not count as master, so finishing the cut scene and the summons
// queues no phase here, unlike offline.
TEST_F(OnlineMatchFlow, WithoutARoomTheClientSideWaitsAndReportsMissingPlayers)
{
    EXPECT_FALSE(S->IsMasterClient());
    Call("OnFinishCutScene"); // a client: asks the master, queues nothing
    Call("OnFinishSummons");
    W.Frames(3);
    EXPECT_TRUE(FRecordedPhases::Phases.Num() == 0);
    Call("OnFinishLoadGame");
    // Loading stops at the missing players before any cell is created, and the error is its only
    // warning.
    EXPECT_EQ(Board->Cells.Num(), 0);
    EXPECT_EQ(Warnings(), TArray<FString>{"[ERROR] OnFinishLoadGame: the room has no local or remote player"});
    // Offline the same call would be recorded as on the master; here it leads to no phase.
    S->OnRemoteFinishCutScene(); // ignored on a client
    W.Frames(1);
    EXPECT_TRUE(FRecordedPhases::Phases.Num() == 0);
}
