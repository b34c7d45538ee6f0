// The status's connection line online, on the test world's clock against a real local server
// with a raw opponent: the opponent is said not to answer only while this machine waits on it (its
// part of a start handshake, the answer to a request, its next headset sample once it sends
// them) for more than a second, and no longer once it is heard again; never while it may be
// thinking over its move. (The server's own silence is tried on a stopped server process, in
// TerminalSession.py.)
#include "MatchWatch.h"
#include "Support/OnlineLevel.h"
#include "WispenGameManager.h"
#include "WispenStateManager.h"

namespace
{
class OnlineStatus : public OnlineLevelTest::FOnlineLevel
{
protected:
    std::string Line()
    {
        Watch.Update(W.World());
        EXPECT_TRUE(Watch.Status().bOnlineLine);
        return std::string(*Watch.Status().Connection);
    }
    AWispenNetworkManager* Network() { return W.First<AWispenNetworkManager>(); }
    // Both in the room, and the meeting over.
    void Met()
    {
        ASSERT_TRUE(Until(
            [&] { return Network()->GetPlayerNum() == 2 && W.First<AMatchDirector>()->MeetingSecondsLeft() < 0; }));
    }
    // The peer as master brings the match to its first turn (its own), answering every request.
    void PeerStartsTheGame()
    {
        PeerMakesTheRoom();
        Peer->bAnswer = true;
        Met();
        for (ENetworkSequence Phase : {ENetworkSequence::Summons, ENetworkSequence::Arranging, ENetworkSequence::Game})
            ASSERT_TRUE(PeerAsksForPhase(Phase)) << int(Phase);
        ASSERT_TRUE(Until([&] { return Network()->GetUnansweredRequests() == 0; }));
    }
    FMatchWatch Watch;
    static constexpr const char* NotAnswering = "The opponent is not answering… (1 s)";
};
} // namespace

// The master's cut scene is over at once; the peer's never comes. When it comes, the master asks
// for the next phase and waits for the answer to that request.
TEST_F(OnlineStatus, TheOpponentsPartOfAHandshakeAndAnUnansweredRequestAreWaitedOn)
{
    PeerJoins();
    Met();
    ASSERT_TRUE(Network()->IsMasterClient());
    EXPECT_EQ(Line(), "");
    W.Frames(1, 0.5f);
    EXPECT_EQ(Line(), ""); // half a second is no silence
    W.Frames(1, 1.f);
    EXPECT_EQ(Line(), NotAnswering);
    W.Frames(1, 1.f);
    EXPECT_EQ(Line(), "The opponent is not answering… (2 s)");

    Peer->Send(OnlineLevelTest::FRawPeer::Request, 48); // its cut scene is over
    ASSERT_TRUE(Until([&] { return Line().empty(); }));
    ASSERT_TRUE(Until([&] { return Peer->Requests == 1; })); // the phase request, not answered
    EXPECT_EQ(Network()->GetUnansweredRequests(), 1);
    W.Frames(1, 1.5f);
    EXPECT_EQ(Line(), NotAnswering);
    Peer->AnswerLast();
    ASSERT_TRUE(Until([&] { return Line().empty(); }));
    EXPECT_EQ(Network()->GetUnansweredRequests(), 0);
}

// In the game, on the opponent's turn, without a headset: its silence is its thinking.
TEST_F(OnlineStatus, AThinkingOpponentIsNotSaidToBeSilent)
{
    PeerStartsTheGame();
    W.Frames(1, 20.f);
    EXPECT_EQ(Line(), "");
    EXPECT_GE(Network()->GetSecondsSinceOpponentHeard(), 20.0);
}

// A request of this machine in the game waits for its answer; headset samples, once they come,
// are waited on until the match is over.
TEST_F(OnlineStatus, ARequestWithoutItsAnswerAndStoppedSamplesAreWaitedOn)
{
    PeerStartsTheGame();
    Peer->bAnswer = false;
    W.First<AWispenGameManager>()->SelectGhost(8, false); // sends the selection as a request
    ASSERT_TRUE(Until([&] { return Peer->Requests > 0 && Network()->GetUnansweredRequests() == 1; }));
    W.Frames(1, 1.5f);
    EXPECT_EQ(Line(), NotAnswering);
    Peer->AnswerLast();
    ASSERT_TRUE(Until([&] { return Line().empty(); }));

    ExitGames::Common::Hashtable Sample;
    Sample.put(uint8_t(1), ExitGames::Common::Object(uint8_t(5))); // a headset sample
    Peer->Client.opRaiseEvent(false, Sample, OnlineLevelTest::FRawPeer::Publish);
    ASSERT_TRUE(Until([&] { return W.First<AMatchDirector>()->GetReceivedSampleCount() == 1; }));
    W.Frames(1, 0.5f);
    EXPECT_EQ(Line(), "");
    W.Frames(1, 1.f);
    EXPECT_EQ(Line(), NotAnswering); // the samples stopped
    Peer->Client.opRaiseEvent(false, Sample, OnlineLevelTest::FRawPeer::Publish);
    ASSERT_TRUE(Until([&] { return Line().empty(); }));
}
