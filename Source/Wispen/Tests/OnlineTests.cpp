#include "ItemTestContent.h"
#include "OnlinePeerFixture.h"
#include <cstdlib>
#include <functional>

using namespace OnlineTest;

namespace
{
// Counts the broadcasts of the network manager's waiting-player delegate.
class AWaitingPlayerWatcher : public AActor
{
    UCLASS_BODY(AWaitingPlayerWatcher, AActor)
public:
    int32 Found = 0;
    void OnFound() { ++Found; }
};
} // namespace
// Connects again, twice, from inside the first connect result, as a content retry would.
class AReconnector : public AActor
{
    UCLASS_BODY(AReconnector, AActor)
public:
    AWispenNetworkManager* Network = nullptr;
    int32 Results = 0;
    void OnConnected(bool)
    {
        if (++Results != 1)
            return;
        Network->PhotonConnect("Again", FPhotonEventResult());
        Network->PhotonConnect("Once more", FPhotonEventResult());
    }
};
IMPLEMENT_CLASS(AReconnector);
void AReconnector::Register(TClassBuilder<AReconnector>& B)
{
    B.Function<&AReconnector::OnConnected>("OnConnected", {"bSuccess"});
}

IMPLEMENT_CLASS(AWaitingPlayerWatcher);
void AWaitingPlayerWatcher::Register(TClassBuilder<AWaitingPlayerWatcher>& B)
{
    B.Function<&AWaitingPlayerWatcher::OnFound>("OnFound");
}

TEST_F(Online, TheFirstMachineCreatesTheRoomAndIsMaster)
{
    EXPECT_TRUE(N->IsMasterClient());
    EXPECT_TRUE(N->IsRoomOpen());
    int32 Local = 0, Remote = 0;
    EXPECT_TRUE(N->GetLocalPlayerNumber(Local));
    EXPECT_TRUE(N->GetRemotePlayerNumber(Remote));
    EXPECT_EQ(Local, 1);
    EXPECT_EQ(Remote, 2);
    EXPECT_TRUE(Shown("[INFO] No match found"));
    EXPECT_TRUE(Shown("[INFO] room has been created"));
    EXPECT_TRUE(Shown("[INFO] state: 15/Joined"));
}

TEST_F(Online, LocalActionsTravelAsRequestsWithTheirArguments)
{
    GM->MoveGhost(SquareId(2, 1), SquareId(2, 2), false);
    GM->OnLocalUseItem(2, 17, 3, 0);
    ASSERT_TRUE(Until([&] { return Peer->Events.size() >= 2; }));
    const FPeer::FEvent* Move = Peer->Find(16, 72);
    ASSERT_NE(Move, nullptr);
    EXPECT_EQ(Move->Table.getValueOr<int32_t>(uint8_t(2), -1), SquareId(2, 1));
    EXPECT_EQ(Move->Table.getValueOr<int32_t>(uint8_t(3), -1), SquareId(2, 2));
    const FPeer::FEvent* Item = Peer->Find(16, 74);
    ASSERT_NE(Item, nullptr);
    for (auto [Key, Value] : {std::pair{2, 2}, {3, 17}, {4, 3}, {5, 0}})
        EXPECT_EQ(Item->Table.getValueOr<int32_t>(uint8_t(Key), -1), Value);
}

TEST_F(Online, ReceivedRequestsAreAppliedAndAnswered)
{
    ReachTheGame();
    MoveFirst();
    Peer->Send(16,
               Table(72, {{2, Common::Object(int32_t(SquareId(2, 4)))}, {3, Common::Object(int32_t(SquareId(2, 3)))}}));
    ASSERT_TRUE(Until([&] { return Peer->Find(32, 72) != nullptr; }));
    EXPECT_EQ(Board->FindCell(2, 3)->GhostActor->GhostId, 8);
    EXPECT_EQ(S->TurnPlayerNumber, 2);
    EXPECT_EQ(Peer->Find(32, 72)->Table.getValueOr<int32_t>(uint8_t(2), -1), SquareId(2, 4));
    EXPECT_EQ(Peer->Find(16, 72), nullptr); // not sent back as a request

    Peer->Send(16, Table(81, {{2, Common::Object(int32_t(5))}}));
    ASSERT_TRUE(Until([&] { return Peer->Find(32, 81) != nullptr; }));
    EXPECT_TRUE(Board->FindGhost(5)->IsSelected);
    EXPECT_EQ(Peer->Find(16, 81), nullptr);
}

TEST_F(Online, PhasesAreQueuedAtTheLaterOfNowAndTheirTime)
{
    FRecordedPhases::Phases.Empty();
    const FDateTime Ahead = FDateTime::UtcNow() + FTimespan::FromSeconds(1.5);
    Peer->Send(16, Table(1, {{2, Common::Object(int32_t(2))},
                             {3, Common::Object(int64_t(0))},
                             {4, Common::Object(int64_t(Ahead.GetTicks()))}}));
    ASSERT_TRUE(Until([&] { return Peer->Find(32, 1) != nullptr; }));
    EXPECT_EQ(Peer->Find(32, 1)->Table.getValueOr<int64_t>(uint8_t(4), 0), Ahead.GetTicks());
    EXPECT_TRUE(FRecordedPhases::Phases.Num() == 0);
    W.GetClock().AdvanceSeconds(1.5);
    W.FrameAtSameTime();
    EXPECT_EQ(FRecordedPhases::Phases, TArray<ENetworkSequence>{ENetworkSequence::Summons});
}

TEST_F(Online, PublishedDataReachTheBoardTheRecordsAndContent)
{
    ReachTheArrangement();
    Common::Hashtable Arrangement = Table(3, {{2, Common::Object(Common::Int32Array{8, 9, 10, 11})},
                                              {3, Common::Object(Common::Int32Array{1, 0, 0, 1})},
                                              {4, Common::Object(int32_t(4))}});
    Peer->Send(48, Arrangement);
    ASSERT_TRUE(Until([&] { return Board->FindGhost(8)->Color == 1 && Board->FindGhost(9)->Color == 0; }));
    EXPECT_EQ(Board->FindGhost(11)->Color, 1);

    Peer->Send(17, Table(1, {}));
    ASSERT_TRUE(Until([&] { return Shown("[ERROR] Reiceived Unknown EventCode: 17"); }));
    Peer->Send(32, Table(49, {}));
    ASSERT_TRUE(Until([&] { return Shown("[WARN] Reiceived CODE_RES -> COM_READY_START_GAME"); }));
}

TEST_F(Online, HeadsetSamplesTravelUnderTextKeys)
{
    FHmdData D;
    D.position = FVector(1, 2, 3);
    D.orientation = FRotator(10, 20, 30);
    D.leftEyeClosed = true;
    D.leftEyeGazeDirection = FVector(9, 9, 9); // not sent
    D.gazeDirection = FVector(0, 1, 0);
    D.lookAtPosition = FVector(4, 5, 6);
    N->PublishHmdData(D);
    ASSERT_TRUE(Until([&] { return Peer->Find(48, 5) != nullptr; }));
    const Common::Hashtable& T = Peer->Find(48, 5)->Table;
    EXPECT_EQ(T.getSize(), 22u);
    EXPECT_EQ(T.getValueOr<float>("orientation.yaw", 0), 20.f);
    EXPECT_TRUE(T.getValueOr<bool>("left.closed", false));
    EXPECT_EQ(T.getValueOr<int32_t>("specified_time", -1), 0);

    // Sent back without "lookat.z": that member reads 0, the rest as sent, the eye directions zero.
    Common::Hashtable Back = T;
    Back.remove("lookat.z");
    ASSERT_TRUE(PeerPublishesHeadsetTable(Back));
    const FHmdData& R = FRecordedPhases::HmdData[0];
    EXPECT_EQ(R.position, FVector(1, 2, 3));
    EXPECT_EQ(R.lookAtPosition, FVector(4, 5, 0));
    EXPECT_TRUE(R.leftEyeClosed);
    EXPECT_EQ(R.leftEyeGazeDirection, FVector());
}

TEST_F(Online, AReceivedItemIsCreatedUsedAndAnswered)
{
    W.Spawn<AItemManager>(TestItemManagerClass());
    ReachTheGame();
    MoveFirst();
    // The peer's Prohibit on the square (3,2): the square is marked here too.
    const int32 Target = SquareId(3, 2);
    Peer->Send(16, Table(74, {{2, Common::Object(int32_t(3))},
                              {3, Common::Object(int32_t(Target))},
                              {4, Common::Object(int32_t(0))},
                              {5, Common::Object(int32_t(0))}}));
    ASSERT_TRUE(Until([&] { return Peer->Find(32, 74) != nullptr; }));
    EXPECT_EQ(Board->FindCell(3, 2)->SquareActor->ItemOnSquare, EItemTypeOnSquare::PROHIBIT);
    EXPECT_EQ(Peer->Find(32, 74)->Table.getValueOr<int32_t>(uint8_t(3), -1), Target);
    EXPECT_EQ(Peer->Find(16, 74), nullptr); // the use is not sent back as a request
}

TEST_F(Online, LeavingAndDisconnectingStopEverySender)
{
    N->PhotonDisconnect();
    EXPECT_FALSE(N->IsInRoom());
    EXPECT_FALSE(N->IsMasterClient());
    const size_t Before = Peer->Events.size();
    N->SendMoveRequest(1, 2);
    N->PublishHmdData(FHmdData());
    // The server has seen the disconnect once the peer learns that this machine left; anything
    // sent before it would have come first.
    ASSERT_TRUE(Until([&] { return Peer->PlayersLeft == 1; }));
    EXPECT_EQ(Peer->Events.size(), Before);
    EXPECT_EQ(N->GetPlayerNum(), 2); // the listener's client still answers from its last room
}

// Every sender's table: the command under key 1 and each argument under its key.
TEST_F(Online, EverySenderWritesItsCommandsLayout)
{
    using O = Common::Object;
    auto* Ghost = Board->FindGhost(9);
    struct FCase
    {
        const char* Name;
        std::function<void()> Send;
        uint8_t Code;
        Common::Hashtable Expected;
    };
    const FDateTime At(638000000000000000LL);
    const FCase Cases[] = {
        {"sequence request", [&] { N->SendSequenceUpdateRequest(ENetworkSequence::Arranging, At); }, 16,
         Table(1, {{2, O(int32_t(ENetworkSequence::Arranging))}, {4, O(int64_t(At.GetTicks()))}})},
        {"sequence response", [&] { N->SendSequenceUpdateResponse(ENetworkSequence::Game, At); }, 32,
         Table(1, {{2, O(int32_t(ENetworkSequence::Game))}, {4, O(int64_t(At.GetTicks()))}})},
        {"cut scene request", [&] { N->SendFinishCutsceneRequest(); }, 16, Table(48, {})},
        {"cut scene response", [&] { N->SendFinishCutsceneResponse(); }, 32, Table(48, {})},
        {"ready request", [&] { N->SendReadyGameStartRequest(); }, 16, Table(49, {})},
        {"ready response", [&] { N->SendReadyGameStartResponse(); }, 32, Table(49, {})},
        {"move request", [&] { N->SendMoveRequest(10, 18); }, 16,
         Table(72, {{2, O(int32_t(10))}, {3, O(int32_t(18))}})},
        {"move response", [&] { N->SendMoveResponse(10, 18); }, 32,
         Table(72, {{2, O(int32_t(10))}, {3, O(int32_t(18))}})},
        {"exchange request", [&] { N->SendExchangeRequest(1, 3); }, 16,
         Table(73, {{2, O(int32_t(1))}, {3, O(int32_t(3))}})},
        {"exchange response", [&] { N->SendExchangeResponse(1, 3); }, 32,
         Table(73, {{2, O(int32_t(1))}, {3, O(int32_t(3))}})},
        {"item request", [&] { N->SendItemRequest(2, 17, 3, 0); }, 16,
         Table(74, {{2, O(int32_t(2))}, {3, O(int32_t(17))}, {4, O(int32_t(3))}, {5, O(int32_t(0))}})},
        {"item response", [&] { N->SendItemResponse(2, 17, 3, 0); }, 32,
         Table(74, {{2, O(int32_t(2))}, {3, O(int32_t(17))}, {4, O(int32_t(3))}, {5, O(int32_t(0))}})},
        {"select request", [&] { N->SendSelectGhostRequest(5); }, 16, Table(81, {{2, O(int32_t(5))}})},
        {"select response", [&] { N->SendSelectGhostResponse(5); }, 32, Table(81, {{2, O(int32_t(5))}})},
        {"deselect request", [&] { N->SendDeselectGhostRequest(5); }, 16, Table(82, {{2, O(int32_t(5))}})},
        {"deselect response", [&] { N->SendDeselectGhostResponse(5); }, 32, Table(82, {{2, O(int32_t(5))}})},
        {"arrangement", [&] { N->SendArrangement({Ghost}); }, 48,
         Table(3, {{2, O(Common::Int32Array{9})}, {3, O(Common::Int32Array{1})}, {4, O(int32_t(1))}})},
        {"player info", [&] { N->SendPlayerInfo(FPlayerInfo{2, "Bo", EPlayerType::CT_Bort}); }, 48,
         Table(4, {{2, O(int32_t(2))}, {3, O("Bo")}, {4, O(int32_t(EPlayerType::CT_Bort))}})},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        Peer->Events.clear();
        C.Send();
        ASSERT_TRUE(Until([&] { return !Peer->Events.empty(); }));
        EXPECT_EQ(Peer->Events[0].Code, C.Code);
        Common::Hashtable Got = Peer->Events[0].Table;
        if (C.Expected.getValueOr<uint8_t>(uint8_t(1), 0) == 1)
        {
            // Key 3 is the sending time.
            const int64_t SentAt = Got.getValueOr<int64_t>(uint8_t(3), 0);
            EXPECT_LE(std::abs(SentAt - FDateTime::UtcNow().GetTicks()), 50'000'000) << "within 5 s of now";
            Got.remove(uint8_t(3));
        }
        EXPECT_TRUE(Got == C.Expected);
    }
}

// A received command whose arguments do not fit its layout is reported and not carried out.
TEST_F(Online, AMalformedCommandIsReportedAndChangesNothing)
{
    using O = Common::Object;
    W.Spawn<AItemManager>(TestItemManagerClass());
    FRecordedPhases::Phases.Empty();
    struct FCase
    {
        uint8_t Code;
        Common::Hashtable Sent;
        const char* Error;
    };
    const int32 From = SquareId(2, 4), To = SquareId(2, 3);
    const FCase Cases[] = {
        {16, Table(72, {{2, O(int32_t(From))}}), "[ERROR] Malformed COM_MOVE ignored: key 3 is missing"},
        {16, Table(72, {{2, O(int32_t(From))}, {3, O(float(To))}}),
         "[ERROR] Malformed COM_MOVE ignored: key 3 has the wrong type"},
        {16, Table(73, {{2, O(int64_t(8))}, {3, O(int32_t(9))}}),
         "[ERROR] Malformed COM_EXCHANGE ignored: key 2 has the wrong type"},
        {16, Table(74, {{2, O(int32_t(3))}, {3, O(int32_t(To))}, {4, O(int32_t(0))}}),
         "[ERROR] Malformed COM_ITEM ignored: key 5 is missing"},
        {16, Table(81, {{2, O("5")}}), "[ERROR] Malformed COM_SELECT_GHOST ignored: key 2 has the wrong type"},
        {16, Table(82, {}), "[ERROR] Malformed COM_DESELECT_GHOST ignored: key 2 is missing"},
        {16, Table(1, {{2, O(int32_t(2))}}), "[ERROR] Malformed COM_SEQUENCE_UPDATE ignored: key 4 is missing"},
        {32, Table(1, {{4, O(int64_t(0))}}), "[ERROR] Malformed COM_SEQUENCE_UPDATE ignored: key 2 is missing"},
        {48, Table(3, {{2, O(Common::Int32Array{8})}, {3, O(int32_t(1))}, {4, O(int32_t(1))}}),
         "[ERROR] Malformed COM_ARRANGEMENT ignored: key 3 has the wrong type"},
    };
    ReachTheGame();
    const int32 Turn = S->TurnPlayerNumber;
    Board->FindGhost(5)->IsSelected = false;
    Board->SelectGhostById(6);
    const int32 Colour8 = Board->FindGhost(8)->Color;
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Error);
        Peer->Send(C.Code, C.Sent);
        ASSERT_TRUE(Until([&] { return Shown(C.Error); }));
    }
    // Every request above went unanswered: the answer to a well-formed request sent after them is
    // the only one to arrive. The board is as it was.
    Peer->Send(16, Table(81, {{2, O(int32_t(7))}}));
    ASSERT_TRUE(Until([&] { return Peer->Find(32, 81) != nullptr; }));
    for (const FPeer::FEvent& E : Peer->Events)
        if (E.Code == 32)
        {
            EXPECT_EQ(E.Table.getValueOr<uint8_t>(uint8_t(1), 0), 81);
        }
    EXPECT_EQ(Board->FindCell(2, 4)->GhostActor->GhostId, 8);
    EXPECT_EQ(Board->FindCell(2, 3)->GhostActor, nullptr);
    EXPECT_EQ(Board->FindCell(2, 3)->SquareActor->ItemOnSquare, EItemTypeOnSquare::NONE);
    EXPECT_FALSE(Board->FindGhost(5)->IsSelected);
    EXPECT_TRUE(Board->FindGhost(6)->IsSelected);
    EXPECT_EQ(Board->FindGhost(8)->Color, Colour8);
    EXPECT_EQ(S->TurnPlayerNumber, Turn);
    W.GetClock().AdvanceSeconds(5);
    W.FrameAtSameTime();
    EXPECT_TRUE(FRecordedPhases::Phases.Num() == 0);
}

TEST_F(Online, AWaitingPlayerIsReportedOnlyWhileListening)
{
    AWaitingPlayerWatcher* Watcher = W.Spawn<AWaitingPlayerWatcher>();
    N->OnFoundWatingPlayer.AddDynamic(Watcher, &AWaitingPlayerWatcher::OnFound);
    // One room with both players: nobody waits.
    N->setListeningForWatingPlayerFlag(true);
    ASSERT_TRUE(Until([&] { return N->GetListener() != nullptr; }));
    const auto Start = std::chrono::steady_clock::now();
    Until([&] { return std::chrono::steady_clock::now() - Start > std::chrono::milliseconds(200); });
    EXPECT_EQ(Watcher->Found, 0);
    // The peer leaves: one room with one player.
    Peer->Client.opLeaveRoom();
    ASSERT_TRUE(Until([&] { return Watcher->Found > 0; }));
    N->setListeningForWatingPlayerFlag(false);
    const int32 Seen = Watcher->Found;
    const auto Again = std::chrono::steady_clock::now();
    Until([&] { return std::chrono::steady_clock::now() - Again > std::chrono::milliseconds(200); });
    EXPECT_EQ(Watcher->Found, Seen);
}

TEST_F(Online, ConnectingAgainFromInsideAConnectResultIsSafe)
{
    AReconnector* R = W.Spawn<AReconnector>();
    R->Network = N;
    FPhotonEventResult Callback;
    Callback.BindDynamic(R, &AReconnector::OnConnected);
    N->PhotonConnect("Ann", Callback);
    ASSERT_TRUE(Until([&] { return R->Results == 1; }));
    // The replaced client finished its callback; the new one connects on its own.
    auto ConnectResults = [&] { return W.CountShown("[INFO] connected to cluster", true); };
    const int32 Before = ConnectResults();
    ASSERT_TRUE(Until([&] { return ConnectResults() > Before; }));
    EXPECT_EQ(R->Results, 1);
}

// The master's side of a match's handshakes against a client peer: each phase is asked of the
// client once both sides are done, at now + 2 s, and queued when the client's answer arrives.
TEST_F(Online, TheMasterAsksForEachPhaseOnceBothSidesAreDone)
{
    using O = Common::Object;
    FRecordedPhases::Phases.Empty();
    CallFunctionByName<void()>(S, FName("OnFinishLoadGame"));
    struct FStep
    {
        const char* Local; // the master's own end of the stage
        uint8_t Request;   // the client's request for it
        ENetworkSequence Next;
    };
    for (const FStep& Step : {FStep{"OnFinishCutScene", 48, ENetworkSequence::Summons},
                              FStep{"OnReadyStartGame", 49, ENetworkSequence::Game}})
    {
        SCOPED_TRACE(Step.Local);
        Peer->Events.clear();
        CallFunctionByName<void()>(S, FName(Step.Local));
        // Only the master is done: the client's request is the next thing that arrives.
        const FDateTime Sent = FDateTime::UtcNow();
        Peer->Send(16, Table(Step.Request, {}));
        ASSERT_TRUE(Until([&] { return Peer->Find(16, 1) != nullptr; }));
        const FDateTime Arrived = FDateTime::UtcNow();
        ASSERT_NE(Peer->Find(32, Step.Request), nullptr);
        EXPECT_EQ(Peer->Events.size(), 2u); // the answer and the phase request, nothing else
        const Common::Hashtable& Ask = Peer->Find(16, 1)->Table;
        EXPECT_EQ(Ask.getValueOr<int32_t>(uint8_t(2), -1), int32_t(Step.Next));
        const int64_t ExecuteAt = Ask.getValueOr<int64_t>(uint8_t(4), 0);
        // Two seconds ahead of the master's clock when it handled the request (the frames run meanwhile
        // advance the test clock, so that moment lies between the send and the arrival).
        constexpr int64_t TwoSeconds = 20'000'000;
        EXPECT_GE(ExecuteAt, Sent.GetTicks() + TwoSeconds);
        EXPECT_LE(ExecuteAt, Arrived.GetTicks() + TwoSeconds);

        // The client's answer queues the phase at its time on the master.
        FRecordedPhases::Phases.Empty();
        const char* const Answer = "[WARN] Reiceived CODE_RES -> COM_SEQUENCE_UPDATE";
        const int32 Answers = W.CountShown(Answer);
        Peer->Send(32, Table(1, {{2, O(int32_t(Step.Next))}, {3, O(int64_t(0))}, {4, O(int64_t(ExecuteAt))}}));
        ASSERT_TRUE(Until([&] { return W.CountShown(Answer) > Answers; }));
        EXPECT_TRUE(FRecordedPhases::Phases.Num() == 0);
        W.GetClock().AdvanceSeconds(2.5);
        W.FrameAtSameTime();
        EXPECT_EQ(FRecordedPhases::Phases, TArray<ENetworkSequence>{Step.Next});
    }
}

// The client's side of the match flow against a master peer: its stage ends go to the master as
// requests, the master's phases are queued at their time and answered, the arrangement is
// published, and the master's move is played here and hands the turn over.
TEST_F(OnlineClient, TheClientReportsItsStagesAndFollowsTheMastersPhasesAndMoves)
{
    using O = Common::Object;
    EXPECT_FALSE(N->IsMasterClient());
    int32 Local = 0, Remote = 0;
    ASSERT_TRUE(N->GetLocalPlayerNumber(Local) && N->GetRemotePlayerNumber(Remote));
    EXPECT_EQ(Local, 2);
    EXPECT_EQ(Remote, 1);
    S->SetPlayerInfo("Ann", EPlayerType::CT_Mireyo, true);
    S->SetPlayerInfo("Peer", EPlayerType::CT_Bort, false);
    CallFunctionByName<void()>(S, FName("OnFinishLoadGame"));
    FRecordedPhases::Phases.Empty();

    // Handshakes: the client's end of a stage is a request and queues nothing here.
    for (auto [Stage, Request] : {std::pair{"OnFinishCutScene", uint8_t(48)}, {"OnReadyStartGame", uint8_t(49)}})
    {
        SCOPED_TRACE(Stage);
        Peer->Events.clear();
        CallFunctionByName<void()>(S, FName(Stage));
        ASSERT_TRUE(Until([&] { return Peer->Find(16, Request) != nullptr; }));
        EXPECT_EQ(Peer->Events.size(), 1u);
    }

    // The master's phase, two seconds ahead: answered with the same time, raised at that time.
    Peer->Events.clear();
    const FDateTime At = FDateTime::UtcNow() + FTimespan::FromSeconds(2);
    Peer->Send(
        16, Table(1, {{2, O(int32_t(ENetworkSequence::Summons))}, {3, O(int64_t(0))}, {4, O(int64_t(At.GetTicks()))}}));
    ASSERT_TRUE(Until([&] { return Peer->Find(32, 1) != nullptr; }));
    EXPECT_EQ(Peer->Find(32, 1)->Table.getValueOr<int64_t>(uint8_t(4), 0), At.GetTicks());
    EXPECT_EQ(Peer->Find(32, 1)->Table.getValueOr<int32_t>(uint8_t(2), -1), int32_t(ENetworkSequence::Summons));
    EXPECT_TRUE(FRecordedPhases::Phases.Num() == 0);
    W.GetClock().AdvanceSeconds(2);
    W.FrameAtSameTime();
    EXPECT_EQ(FRecordedPhases::Phases, TArray<ENetworkSequence>{ENetworkSequence::Summons});

    // The summoning stage (the battle set-up builds the board anew), then the arrangement: the
    // client's own ghosts (player 2: ids 8 to 15) with their colours.
    CallFunctionByName<void(ECharacterType)>(S, FName("SummonsPlayer"), ECharacterType::CT_Lio);
    CallFunctionByName<void(ECharacterType)>(S, FName("SummonsEnemy"), ECharacterType::CT_Vos);
    Peer->Events.clear();
    CallFunctionByName<void()>(S, FName("NotifyLocalGhostColors"));
    ASSERT_TRUE(Until([&] { return Peer->Find(48, 3) != nullptr; }));
    Common::Int32Array Ids, Colours;
    Peer->Find(48, 3)->Table.read(uint8_t(2), Ids);
    Peer->Find(48, 3)->Table.read(uint8_t(3), Colours);
    ASSERT_EQ(Ids.size(), 8u);
    ASSERT_EQ(Colours.size(), 8u);
    for (size_t I = 0; I < Ids.size(); ++I)
    {
        EXPECT_GE(Ids[I], 8);
        EXPECT_EQ(Colours[I], Board->FindGhost(Ids[I])->Color);
    }

    // The arrangement and the game, as content reaches them when the master's phases come.
    ReachTheGame();
    EXPECT_EQ(S->TurnPlayerNumber, 1); // the first turn is the master's
    // The master's move: played here, the turn is the master's until the move ends.
    Peer->Events.clear();
    Peer->Send(16, Table(72, {{2, O(int32_t(SquareId(2, 1)))}, {3, O(int32_t(SquareId(2, 2)))}}));
    ASSERT_TRUE(Until([&] { return Peer->Find(32, 72) != nullptr; }));
    EXPECT_NE(Board->FindCell(2, 2)->GhostActor, nullptr);
    EXPECT_EQ(Board->FindCell(2, 1)->GhostActor, nullptr);
    EXPECT_EQ(S->TurnPlayerNumber, 1);
}

// A headset record with a distinct value in every field travels each value under its own key and
// comes back into its own field; the eye gaze directions are not sent and come back zero.
TEST_F(Online, EveryHeadsetFieldTravelsInItsOwnPlace)
{
    struct FCase
    {
        bool bLeftClosed, bRightClosed;
    };
    for (const FCase C : {FCase{true, false}, FCase{false, true}})
    {
        SCOPED_TRACE(C.bLeftClosed ? "left eye closed" : "right eye closed");
        FHmdData D;
        D.position = FVector(1, 2, 3);
        D.orientation = FRotator(4, 5, 6);
        D.leftEyeClosed = C.bLeftClosed;
        D.rightEyeClosed = C.bRightClosed;
        D.leftEyeOrientation = FRotator(7, 8, 9);
        D.rightEyeOrientation = FRotator(10, 11, 12);
        D.leftEyeGazeDirection = FVector(19, 20, 21);
        D.rightEyeGazeDirection = FVector(22, 23, 24);
        D.gazeDirection = FVector(13, 14, 15);
        D.lookAtPosition = FVector(16, 17, 18);
        Peer->Events.clear();
        N->PublishHmdData(D);
        ASSERT_TRUE(Until([&] { return Peer->Find(48, 5) != nullptr; }));
        const Common::Hashtable& T = Peer->Find(48, 5)->Table;
        const std::pair<const char*, float> Floats[] = {
            {"position.x", 1},      {"position.y", 2},       {"position.z", 3},   {"orientation.pitch", 4},
            {"orientation.yaw", 5}, {"orientation.roll", 6}, {"left.pitch", 7},   {"left.yaw", 8},
            {"left.roll", 9},       {"right.pitch", 10},     {"right.yaw", 11},   {"right.roll", 12},
            {"direction.x", 13},    {"direction.y", 14},     {"direction.z", 15}, {"lookat.x", 16},
            {"lookat.y", 17},       {"lookat.z", 18},
        };
        for (const auto& [Key, Value] : Floats)
            EXPECT_EQ(T.getValueOr<float>(Key, -1.f), Value) << Key;
        EXPECT_EQ(T.getValueOr<bool>("left.closed", !C.bLeftClosed), C.bLeftClosed);
        EXPECT_EQ(T.getValueOr<bool>("right.closed", !C.bRightClosed), C.bRightClosed);

        ASSERT_TRUE(PeerPublishesHeadsetTable(T));
        const FHmdData& R = FRecordedPhases::HmdData[0];
        EXPECT_EQ(R.position, FVector(1, 2, 3));
        EXPECT_EQ(R.orientation, FRotator(4, 5, 6));
        EXPECT_EQ(R.leftEyeClosed, C.bLeftClosed);
        EXPECT_EQ(R.rightEyeClosed, C.bRightClosed);
        EXPECT_EQ(R.leftEyeOrientation, FRotator(7, 8, 9));
        EXPECT_EQ(R.rightEyeOrientation, FRotator(10, 11, 12));
        EXPECT_EQ(R.gazeDirection, FVector(13, 14, 15));
        EXPECT_EQ(R.lookAtPosition, FVector(16, 17, 18));
        EXPECT_EQ(R.leftEyeGazeDirection, FVector());
        EXPECT_EQ(R.rightEyeGazeDirection, FVector());
    }
}

// The master moves on only when both sides are done: the client's report alone asks for no phase;
// the master's own end of the stage then asks for it.
TEST_F(Online, TheMastersHandshakeWaitsForItsOwnSide)
{
    ASSERT_TRUE(N->IsMasterClient());
    CallFunctionByName<void()>(S, FName("OnFinishLoadGame"));
    struct FStep
    {
        const char* Local;
        uint8_t Request;
        ENetworkSequence Next;
    };
    for (const FStep& Step : {FStep{"OnFinishCutScene", 48, ENetworkSequence::Summons},
                              FStep{"OnReadyStartGame", 49, ENetworkSequence::Game}})
    {
        SCOPED_TRACE(Step.Local);
        Peer->Events.clear();
        Peer->Send(16, Table(Step.Request, {}));
        Probe();
        EXPECT_NE(Peer->Find(32, Step.Request), nullptr);
        EXPECT_EQ(Peer->Find(16, 1), nullptr) << "a phase asked for before the master was done";

        CallFunctionByName<void()>(S, FName(Step.Local));
        ASSERT_TRUE(Until([&] { return Peer->Find(16, 1) != nullptr; }));
        EXPECT_EQ(Peer->Find(16, 1)->Table.getValueOr<int32_t>(uint8_t(2), -1), int32_t(Step.Next));
    }
}

// A move the rules do not allow, sent by the peer through the server: refused with a notice, not
// carried out and not answered; content hears that the match is over.
TEST_F(Online, AnIllegalMoveOfThePeerIsRefusedAndNotAnswered)
{
    using O = Common::Object;
    ReachTheGame();
    MoveFirst();
    FRecordedPhases::Events.Empty();
    const int32 Turn = S->TurnPlayerNumber;
    // Ghost 8 two squares ahead.
    Peer->Send(16, Table(72, {{2, O(int32_t(SquareId(2, 4)))}, {3, O(int32_t(SquareId(2, 2)))}}));
    ASSERT_TRUE(Until([&] { return Shown("[ERROR] Refused COM_MOVE from the opponent: not a neighbour"); }));
    EXPECT_EQ(FRecordedPhases::Events, TArray<FString>{"OpponentCheated"});
    EXPECT_EQ(Board->FindCell(2, 4)->GhostActor->GhostId, 8);
    EXPECT_EQ(Board->FindCell(2, 2)->GhostActor, nullptr);
    EXPECT_EQ(S->TurnPlayerNumber, Turn);
    // Nothing answers it: with the match taken up again here, the answer to a request sent after
    // it is the only one to arrive.
    S->bOpponentCheated = false;
    Peer->Send(16, Table(81, {{2, O(int32_t(8))}}));
    ASSERT_TRUE(Until([&] { return Peer->Find(32, 81) != nullptr; }));
    EXPECT_EQ(Peer->Find(32, 72), nullptr);
}
