#include "BoardManager.h"
#include "Support/OnlineLevel.h"
#include "WispenGameManager.h"
#include "WispenStateManager.h"
#include <vector>

namespace
{
class OnlineDirector : public OnlineLevelTest::FOnlineLevel
{
protected:
    using FOnlineLevel::FOnlineLevel;

    // The run goes on until Seconds more have passed, then ends with Code and Reason, shown.
    void ExpectEndAfter(double Seconds, int32 Code, const FString& Reason)
    {
        AMatchDirector* Director = W.First<AMatchDirector>();
        // A frame's actors see the time before the frame's own step.
        W.Frames(1, float(Seconds) - 1.f);
        W.Frames(1);
        EXPECT_FALSE(Director->IsRunOver()) << *Director->EndReason;
        W.Frames(1, 1.5f);
        W.Frames(1);
        ASSERT_TRUE(Director->IsRunOver());
        EXPECT_EQ(Director->ExitCode, Code);
        EXPECT_EQ(Director->EndReason, Reason);
        EXPECT_TRUE(W.Shown("[ERROR] " + Reason));
    }
};

// A server that takes application identifiers of at most 8 bytes: the game's (20 bytes) is refused.
class RefusingServerDirector : public OnlineDirector
{
protected:
    static RealtimeServer::FServerSettings Settings()
    {
        RealtimeServer::FServerSettings S;
        S.MaxAppIdBytes = 8;
        return S;
    }
    RefusingServerDirector() : OnlineDirector(Settings()) {}
};
} // namespace

// The server's refusal reaches the player with the server's reason, not as an unreachable server.
TEST_F(RefusingServerDirector, ARefusedConnectionEndsTheRunWithTheServersReason)
{
    AMatchDirector* Director = W.First<AMatchDirector>();
    ASSERT_NE(Director, nullptr);
    ASSERT_TRUE(Until([&] { return Director->IsRunOver(); }));
    EXPECT_EQ(Director->ExitCode, EMatchExit::ServerRefused);
    const FString Prefix = "The realtime server refused the connection: ";
    EXPECT_TRUE(Director->EndReason.StartsWith(Prefix)) << *Director->EndReason;
    // The server names what it refused and its limit.
    EXPECT_TRUE(Director->EndReason.Contains("application identifier")) << *Director->EndReason;
    EXPECT_TRUE(Director->EndReason.Contains("at most 8")) << *Director->EndReason;
    EXPECT_TRUE(W.Shown("[ERROR] " + Director->EndReason));
    EXPECT_FALSE(W.Shown("[ERROR] Could not reach the realtime server"));
}

// Alone in a room, the player waits for the stated time; then the run ends with its reason.
TEST_F(OnlineDirector, AWaitWithoutAnOpponentEndsAfterTheStatedTime)
{
    AMatchDirector* Director = W.First<AMatchDirector>();
    ASSERT_NE(Director, nullptr);
    ASSERT_TRUE(Until([&] { return W.Shown("[INFO] Waiting for an opponent"); }));
    ExpectEndAfter(Director->MeetingSeconds, EMatchExit::NoRoom, "No opponent came within 60 s");
}

// The wait for an opponent counts down from the stated time; there is none to count once playing.
TEST_F(OnlineDirector, TheWaitsSecondsLeftCountDown)
{
    AMatchDirector* Director = W.First<AMatchDirector>();
    AWispenNetworkManager* Network = W.First<AWispenNetworkManager>();
    EXPECT_EQ(Director->MeetingSecondsLeft(), -1.0); // not connected yet
    ASSERT_TRUE(Until([&] { return W.Shown("[INFO] Waiting for an opponent"); }));
    EXPECT_DOUBLE_EQ(Director->MeetingSecondsLeft(), 60.0);
    EXPECT_EQ(Network->GetSecondsSinceOpponentHeard(), -1.0); // alone in the room
    W.Frames(1, 20.f);
    EXPECT_NEAR(Director->MeetingSecondsLeft(), 40.0, 0.01);
}

// A peer that enters the room and falls silent at one of the start handshakes: the run goes on
// for the stated time after the last phase the peer brought, then ends with its message and code.
// Once the game has begun, silence ends nothing: the opponent may think.
struct FSilentCase
{
    const char* Name;
    bool bPeerIsMaster;
    std::vector<ENetworkSequence> PhasesSent; // by the peer as master, 3 s apart, before it falls silent
    double Wait;                              // from the last phase shown (or the start) to the end; 0: no end
    friend void PrintTo(const FSilentCase& C, std::ostream* Out) { *Out << C.Name; }
};
class SilentOpponent : public OnlineDirector, public testing::WithParamInterface<FSilentCase>
{};

TEST_P(SilentOpponent, EndsTheStartAfterTheStatedTime)
{
    const FSilentCase& C = GetParam();
    AMatchDirector* Director = W.First<AMatchDirector>();
    AWispenNetworkManager* Network = W.First<AWispenNetworkManager>();
    Director->HandshakeSeconds = 5.f;
    if (C.bPeerIsMaster)
        PeerMakesTheRoom();
    else
        PeerJoins();
    ASSERT_TRUE(Until([&] { return Network->GetPlayerNum() == 2 && Director->MeetingSecondsLeft() < 0; }));
    ASSERT_EQ(Network->IsMasterClient(), !C.bPeerIsMaster);
    for (ENetworkSequence Phase : C.PhasesSent)
    {
        W.Frames(1, 3.f); // each handshake's own time counts, not the one before it
        ASSERT_TRUE(PeerAsksForPhase(Phase)) << int(Phase);
    }
    if (C.Wait == 0)
    {
        W.Frames(10, 10.f);
        EXPECT_FALSE(Director->IsRunOver()) << *Director->EndReason;
        return;
    }
    ExpectEndAfter(C.Wait, EMatchExit::OpponentLeft, "Your opponent did not answer");
}

INSTANTIATE_TEST_SUITE_P(
    Handshakes, SilentOpponent,
    testing::Values(
        FSilentCase{"MasterWithoutTheClientsCutScene", false, {}, 5.0},
        FSilentCase{"ClientWithoutTheSummons", true, {}, 5.0},
        FSilentCase{"ClientWithoutTheArrangement", true, {ENetworkSequence::Summons}, 5.0},
        // The opponent may arrange for 30 s as well.
        FSilentCase{"ClientWithoutTheGame", true, {ENetworkSequence::Summons, ENetworkSequence::Arranging}, 30.0 + 5.0},
        FSilentCase{"ClientInTheGame",
                    true,
                    {ENetworkSequence::Summons, ENetworkSequence::Arranging, ENetworkSequence::Game},
                    0}),
    [](const testing::TestParamInfo<FSilentCase>& I) { return std::string(I.param.Name); });

// The time since the opponent was last heard from grows while it is silent and starts again at
// any event of it.
TEST_F(OnlineDirector, TheOpponentsSilenceIsCountedUntilItsNextEvent)
{
    AWispenNetworkManager* Network = W.First<AWispenNetworkManager>();
    PeerJoins();
    ASSERT_TRUE(Until([&] { return Network->GetSecondsSinceOpponentHeard() >= 0; }));
    EXPECT_EQ(Network->GetSecondsSinceOpponentHeard(), 0.0); // its arrival
    W.Frames(1, 3.f);
    EXPECT_NEAR(Network->GetSecondsSinceOpponentHeard(), 3.0, 0.01);
    ExitGames::Common::Hashtable Sample;
    Sample.put(uint8_t(1), ExitGames::Common::Object(uint8_t(5))); // a headset sample
    Peer->Client.opRaiseEvent(false, Sample, 48);
    ASSERT_TRUE(Until([&] { return Network->GetSecondsSinceOpponentHeard() < 1.0; }));
    EXPECT_EQ(Network->GetSecondsSinceOpponentHeard(), 0.0);
}

// The opponent's move may arrive while this machine's own move still plays (its animation ends
// after the opponent's): it waits for the end of that move, so that each end of a move hands the
// turn over once, and the turn comes back after the opponent's move.
TEST_F(OnlineDirector, AnOpponentsMoveThatArrivesDuringTheOwnMoveWaitsForItsEnd)
{
    AMatchDirector* Director = W.First<AMatchDirector>();
    AWispenStateManager* State = W.First<AWispenStateManager>();
    AWispenGameManager* Game = W.First<AWispenGameManager>();
    AWispenNetworkManager* Network = W.First<AWispenNetworkManager>();
    PeerJoins(); // this machine is master: player 1, on rows 0 and 1, moves first
    Peer->bAnswer = true;
    ASSERT_TRUE(Until([&] { return Network->GetPlayerNum() == 2 && Director->MeetingSecondsLeft() < 0; }));
    // The N-th phase this machine asks for, answered by the peer, runs 2 s later.
    const auto Phase = [&](ENetworkSequence P, int N) {
        if (!Until([&] { return Peer->Requests >= N && Network->GetUnansweredRequests() == 0; }))
            return false;
        W.Frames(1, 2.5f);
        W.Frames(1);
        return W.Shown("[INFO] Phase " + StaticEnum<ENetworkSequence>()->GetNameStringByValue(int64(P)));
    };
    Peer->Send(OnlineLevelTest::FRawPeer::Request, 48); // its cut scene is over
    ASSERT_TRUE(Phase(ENetworkSequence::Summons, 1));
    ASSERT_TRUE(Phase(ENetworkSequence::Arranging, 2));
    W.Frames(1, Director->ArrangementSeconds + 1.f);
    Peer->Send(OnlineLevelTest::FRawPeer::Request, 49); // its arrangement is over
    ASSERT_TRUE(Phase(ENetworkSequence::Game, 3));
    int32 Local = 0;
    ASSERT_TRUE(Network->GetLocalPlayerNumber(Local));
    ASSERT_EQ(State->TurnPlayerNumber, Local);

    Game->MoveGhost(1 * 8 + 2, 2 * 8 + 2, false); // c2 -> c3, still playing
    ExitGames::Common::Hashtable Move;
    Move.put(uint8_t(1), ExitGames::Common::Object(uint8_t(72)));
    Move.put(uint8_t(2), ExitGames::Common::Object(int32_t(4 * 8 + 2))); // c5 -> c4
    Move.put(uint8_t(3), ExitGames::Common::Object(int32_t(3 * 8 + 2)));
    Peer->Client.opRaiseEvent(true, Move, OnlineLevelTest::FRawPeer::Request);
    ASSERT_TRUE(Until([&] { return W.Shown("[WARN] Reiceived CODE_REQ -> COM_MOVE"); }));
    for (int32 I = 0; I < 20; ++I) // both animations play out
        W.Frames(1, 0.1f);
    const ABoardManager* Board = Game->GetBoardManager();
    EXPECT_NE(Board->FindCell(2, 3)->GhostActor, nullptr); // the opponent's move was made
    EXPECT_EQ(Board->FindCell(2, 4)->GhostActor, nullptr);
    EXPECT_EQ(State->TurnPlayerNumber, Local);
    EXPECT_TRUE(Game->InputActive); // the turn is this machine's again
}
