#include "OnlinePeerFixture.h"
#include "PeerClock.h"

using namespace OnlineTest;

namespace
{
constexpr int64 Second = 10'000'000; // ticks
constexpr int64 Millisecond = 10'000;
const FDateTime T0(639'000'000'000'000'000LL);
} // namespace

// The peer's lead is the largest send time minus arrival time seen: the truth less the quickest
// one-way delay. A peer time turned onto this clock is late by that delay, never early.
TEST(PeerClock, TheLeadIsTheTightestBoundTheSamplesGive)
{
    struct FCase
    {
        const char* Name;
        int64 TrueLead;            // the peer's clock minus this one
        std::vector<int64> Delays; // one-way delay of each sample
        int64 ExpectedLead;        // worked by hand: TrueLead - the smallest delay
    };
    const FCase Cases[] = {
        {"no sample", 30 * Second, {}, 0},
        {"30 s ahead", 30 * Second, {5 * Millisecond, 2 * Millisecond, 8 * Millisecond}, 30 * Second - 2 * Millisecond},
        {"1 s behind", -Second, {3 * Millisecond}, -Second - 3 * Millisecond},
        {"an hour behind", -3600 * Second, {10 * Millisecond, 1 * Millisecond}, -3600 * Second - Millisecond},
        {"the same clock", 0, {0, 4 * Millisecond}, 0},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        FPeerClock Clock;
        int64 At = T0.GetTicks();
        for (int64 Delay : C.Delays)
        {
            At += Second; // the peer sends at At on this clock, At + TrueLead on its own
            Clock.Sample(FDateTime(At + C.TrueLead), FDateTime(At + Delay));
        }
        EXPECT_EQ(Clock.GetLeadTicks(), C.ExpectedLead);
        // The peer's "in two seconds" on its clock is two seconds after its send time here, plus
        // the quickest delay once there are samples.
        const FDateTime PeerTime(At + C.TrueLead + 2 * Second);
        EXPECT_EQ(Clock.ToLocal(PeerTime).GetTicks(), PeerTime.GetTicks() - C.ExpectedLead);
    }
}

// A master whose clock leads or trails this one asks for a phase two seconds ahead on its clock:
// it runs here two seconds after the request arrived, as on the master. The answer repeats the
// time as received.
class ShiftedMaster : public OnlineClient, public testing::WithParamInterface<int64>
{};

TEST_P(ShiftedMaster, APhaseItAsksForRunsAtTheSameMoment)
{
    using O = Common::Object;
    const int64 Lead = GetParam();
    FRecordedPhases::Phases.Empty();
    Peer->Events.clear();
    const FDateTime Sent = FDateTime::UtcNow();
    const int64 ExecuteAt = Sent.GetTicks() + Lead + 2 * Second; // on the master's clock
    Peer->Send(16, Table(1, {{2, O(int32_t(ENetworkSequence::Summons))},
                             {3, O(int64_t(Sent.GetTicks() + Lead))},
                             {4, O(int64_t(ExecuteAt))}}));
    ASSERT_TRUE(Until([&] { return Peer->Find(32, 1) != nullptr; }));
    const FDateTime Answered = FDateTime::UtcNow();
    EXPECT_EQ(Peer->Find(32, 1)->Table.getValueOr<int64_t>(uint8_t(4), 0), ExecuteAt);
    // It arrived between Sent and Answered: it is due two seconds after, not before.
    W.GetClock().SetTicks(Sent.GetTicks() + 2 * Second - Millisecond);
    W.FrameAtSameTime();
    EXPECT_TRUE(FRecordedPhases::Phases.Num() == 0);
    W.GetClock().SetTicks(Answered.GetTicks() + 2 * Second);
    W.FrameAtSameTime();
    EXPECT_EQ(FRecordedPhases::Phases, TArray<ENetworkSequence>{ENetworkSequence::Summons});
}

INSTANTIATE_TEST_SUITE_P(Leads, ShiftedMaster,
                         testing::Values(30 * Second, -30 * Second, Second, -Second, -3600 * Second),
                         [](const testing::TestParamInfo<int64>& I) {
                             const int64 S = I.param / Second;
                             return (S < 0 ? "Behind" : "Ahead") + std::to_string(S < 0 ? -S : S) + "s";
                         });

// The client's answer repeats the master's own time: the master runs the phase then, whatever the
// client's clock says.
TEST_F(Online, TheAnswersTimeIsTheMastersOwn)
{
    using O = Common::Object;
    FRecordedPhases::Phases.Empty();
    const FDateTime At = FDateTime::UtcNow() + FTimespan::FromSeconds(2);
    const char* const Answer = "[WARN] Reiceived CODE_RES -> COM_SEQUENCE_UPDATE";
    Peer->Send(32, Table(1, {{2, O(int32_t(ENetworkSequence::Arranging))},
                             {3, O(int64_t(FDateTime::UtcNow().GetTicks() - 30 * Second))}, // the client's clock
                             {4, O(int64_t(At.GetTicks()))}}));
    ASSERT_TRUE(Until([&] { return W.Shown(Answer); }));
    W.GetClock().SetTicks(At.GetTicks() - Millisecond);
    W.FrameAtSameTime();
    EXPECT_TRUE(FRecordedPhases::Phases.Num() == 0);
    W.GetClock().SetTicks(At.GetTicks());
    W.FrameAtSameTime();
    EXPECT_EQ(FRecordedPhases::Phases, TArray<ENetworkSequence>{ENetworkSequence::Arranging});
}

// The master's arrangement and first move reach a client that has not got there yet: each waits
// for its stage, in the order sent, and is answered when it is carried out. The move then ends
// the master's turn here as it ends it there.
TEST_F(OnlineClient, ThePeersActionsWaitForTheirStageInOrder)
{
    using O = Common::Object;
    S->SetPlayerInfo("Ann", EPlayerType::CT_Mireyo, true);
    S->SetPlayerInfo("Peer", EPlayerType::CT_Bort, false);
    Call("OnFinishLoadGame");
    ASSERT_EQ(CallFunctionByName<void(ECharacterType)>(S, FName("SummonsPlayer"), ECharacterType::CT_Lio),
              ECallResult::Ran);
    ASSERT_EQ(CallFunctionByName<void(ECharacterType)>(S, FName("SummonsEnemy"), ECharacterType::CT_Vos),
              ECallResult::Ran);
    const int32 Cell0 = Board->FindCellOfGhost(0)->SquareActor->SquareId;
    const int32 Cell1 = Board->FindCellOfGhost(1)->SquareActor->SquareId;
    Common::Int32Array Colours;
    for (int32 Id = 0; Id < 4; ++Id)
        Colours.push_back(1 - Board->FindGhost(Id)->Color); // each the other colour
    const int32 From = SquareId(2, 1), To = SquareId(2, 2);
    ASSERT_NE(Board->FindCell(2, 1)->GhostActor, nullptr);

    // Sent while this machine is still summoning: the master's colours, an exchange, a selection,
    // and its first move.
    Peer->Events.clear();
    Peer->Send(48, Table(3, {{2, O(Common::Int32Array{0, 1, 2, 3})}, {3, O(Colours)}, {4, O(int32_t(4))}}));
    Peer->Send(16, Table(73, {{2, O(int32_t(0))}, {3, O(int32_t(1))}}));
    Peer->Send(16, Table(81, {{2, O(int32_t(2))}}));
    Peer->Send(16, Table(72, {{2, O(int32_t(From))}, {3, O(int32_t(To))}}));
    // Arrived, and nothing of it carried out or answered.
    Probe();
    EXPECT_TRUE(Peer->Events.empty());
    EXPECT_TRUE(W.Shown("[WARN] Reiceived CODE_REQ -> COM_MOVE"));
    EXPECT_EQ(Board->FindCellOfGhost(0)->SquareActor->SquareId, Cell0);
    EXPECT_NE(Board->FindGhost(0)->Color, Colours[0]);
    EXPECT_FALSE(Board->FindGhost(2)->IsSelected);

    // The arrangement: the colours, the exchange and the selection, answered in order; the move
    // waits, and so does a deselection sent after it.
    ReachTheArrangement();
    Peer->Send(16, Table(82, {{2, O(int32_t(2))}}));
    W.Frames(1);
    Probe();
    ASSERT_EQ(Peer->Events.size(), 2u);
    EXPECT_EQ(Peer->Events[0].Table.getValueOr<uint8_t>(uint8_t(1), 0), 73);
    EXPECT_EQ(Peer->Events[1].Table.getValueOr<uint8_t>(uint8_t(1), 0), 81);
    for (int32 Id = 0; Id < 4; ++Id)
        EXPECT_EQ(Board->FindGhost(Id)->Color, Colours[Id]) << Id;
    EXPECT_EQ(Board->FindCellOfGhost(0)->SquareActor->SquareId, Cell1);
    EXPECT_EQ(Board->FindCellOfGhost(1)->SquareActor->SquareId, Cell0);
    EXPECT_TRUE(Board->FindGhost(2)->IsSelected);
    EXPECT_NE(Board->FindCell(2, 1)->GhostActor, nullptr);

    // The game: the first turn is the master's, then its move is played here.
    Call("ReadyGhostMove");
    ASSERT_EQ(CallFunctionByName<void(bool)>(S, FName("CheckTurnChange"), true), ECallResult::Ran);
    ASSERT_TRUE(Until([&] { return Peer->Find(32, 82) != nullptr; }));
    ASSERT_EQ(Peer->Events.size(), 4u);
    EXPECT_EQ(Peer->Events[2].Table.getValueOr<uint8_t>(uint8_t(1), 0), 72);
    EXPECT_EQ(Peer->Events[3].Table.getValueOr<uint8_t>(uint8_t(1), 0), 82);
    EXPECT_EQ(Board->FindCell(2, 1)->GhostActor, nullptr);
    AGhostActor* Moved = Board->FindCell(2, 2)->GhostActor;
    ASSERT_NE(Moved, nullptr);
    EXPECT_EQ(S->TurnPlayerNumber, 1);
    // The end of its animation hands the turn to this machine.
    Moved->OnGhostMovementFinished(Moved);
    EXPECT_EQ(S->TurnPlayerNumber, 2);
    EXPECT_TRUE(GM->InputActive);
    EXPECT_TRUE(W.Shown("[WARN] Turn to me"));
}

// A peer that floods actions before their stage has only so many kept.
TEST_F(Online, OnlySoManyEarlyActionsWait)
{
    using O = Common::Object;
    constexpr int32 Kept = 1024;
    for (int32 I = 0; I < Kept + 5; ++I)
        Peer->Send(16, Table(81, {{2, O(int32_t(I % 16))}}));
    const char* const Refused = "[ERROR] Too many commands from the opponent before their phase: ignored";
    ASSERT_TRUE(Until([&] { return W.CountShown(Refused) == 5; }));
    Peer->Events.clear();
    ReachTheArrangement();
    ASSERT_TRUE(Until([&] { return Peer->Events.size() >= size_t(Kept); }));
    W.Frames(2);
    for (int32 I = 0; I < 50; ++I)
        Peer->Client.service();
    EXPECT_EQ(Peer->Events.size(), size_t(Kept));
}
