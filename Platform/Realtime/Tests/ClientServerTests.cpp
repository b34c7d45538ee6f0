/*
 * Runs clients against a real server in the same process and checks what both sides report about
 * rooms, events, master handover, refusals, limits, timeouts and broken packets. A call on a
 * client only starts an operation; the answer reaches its recording listener, or its state, while
 * PumpUntil services the clients named in the call. The tests therefore ask, pump until the answer
 * is there, and then compare. Hand-made packets come from a raw peer that is not bound to what the
 * client kit would send. The two fixtures differ in their server settings, mainly in how soon a
 * silent peer is dropped.
 */
#include "RealtimeTestSupport.h"

#include <algorithm>
#include <ctime>

namespace RealtimeTest
{
namespace
{
namespace PS = LB::PeerStates;
using ExitGames::Common::Int32Array;
using ExitGames::Common::Key;
using ExitGames::Common::TextArray;

// A payload like the game's: a byte command under key 1 and one value of every type the game sends.
Hashtable GamePayload(int32_t N)
{
    Hashtable T;
    T.put(uint8_t(1), uint8_t(74));
    // SequenceOf reads this entry back, so key and int32 type must stay the same in both
    // functions. Payloads built from different N differ here alone, which lets a comparison tell
    // them apart.
    T.put(uint8_t(2), N);
    T.put(uint8_t(3), int64_t(638712345678901234LL));
    T.put(uint8_t(4), Int32Array{8, 9, 10, 11});
    T.put("left.closed", true);
    T.put("position.x", -12.5f);
    // The escaped bytes must stay valid UTF-8, because the encoder refuses a message with any
    // other text.
    T.put(uint8_t(5), "Mireyo \xE3\x81\x8A\xE3\x81\xB0\xE3\x81\x91");
    return T;
}

// Reads the number that GamePayload stored. Content that is not a table, or a table without the
// key, gives -1; the tests number from 0, so -1 can never pass for an expected value.
int32_t SequenceOf(const FRecordingListener::FEvent& E)
{
    const Hashtable* T = E.Content.getIf<Hashtable>();
    return T ? T->getValueOr<int32_t>(Key(uint8_t(2)), -1) : -1;
}

// Adds a ready-made full room to the server fixture. A fatal assertion inside RoomOfThree ends
// only that helper, so a test that calls it has to check HasFatalFailure before it goes on.
class RealtimeClientServer : public FServerTest
{
protected:
    // A creates a room of three; B and C join it, as actors 2 and 3.
    void RoomOfThree(FTestClient& A, FTestClient& B, FTestClient& C)
    {
        LB::RoomOptions Three;
        Three.maxPlayers = 3;
        Connect(A, "alice");
        ASSERT_TRUE(A->opCreateRoom("three", Three));
        ASSERT_TRUE(PumpUntil({&A}, [&] { return A->getState() == PS::Joined; }));
        // Each client is in the room before the next one connects, which fixes the actor numbers
        // at 2 and 3. A is not in this pump list, so events about the joins may still be waiting
        // for it when the helper returns.
        for (FTestClient* Each : {&B, &C})
        {
            Connect(*Each, "other");
            ASSERT_TRUE((*Each)->opJoinRandomRoom(Hashtable(), 3));
            ASSERT_TRUE(PumpUntil({Each}, [&] { return (*Each)->getState() == PS::Joined; }));
        }
    }
};

TEST_F(RealtimeClientServer, SecondPlayerJoinsTheRoomTheFirstCreated)
{
    FTestClient A, B, C;
    Connect(A, "alice", LB::ServerType::NAME_SERVER);
    EXPECT_EQ(A.Listener.ConnectResults, std::vector<int>{0});
    // A name-server connection goes on as the master-server connection at the same address.
    EXPECT_EQ(A.Listener.States, (std::vector<int>{PS::Authenticated, PS::JoinedLobby}));

    ASSERT_TRUE(A->opJoinRandomRoom(Hashtable(), 2));
    // The state changes within the call, before the server has answered.
    EXPECT_EQ(A->getState(), PS::Joining);
    ASSERT_TRUE(PumpUntil({&A}, [&] { return !A.Listener.JoinRandomResults.empty(); }));
    EXPECT_EQ(A.Listener.JoinRandomResults[0].Code, 32760);
    EXPECT_EQ(A->getState(), PS::JoinedLobby) << "a failed join goes back to the lobby";

    LB::RoomOptions Options;
    Options.maxPlayers = 2;
    // A clock value is never 0 in practice, so the check at the other client can use 0 as its
    // fallback for a missing key.
    Options.customRoomProperties.put(int32_t(101), int64_t(std::time(nullptr)));
    Options.customRoomProperties.put(int32_t(102), int32_t(0));
    ASSERT_TRUE(A->opCreateRoom(JString(), Options));
    ASSERT_TRUE(PumpUntil({&A}, [&] { return !A.Listener.CreateResults.empty(); }));
    EXPECT_EQ(A.Listener.CreateResults[0].Code, 0);
    EXPECT_EQ(A.Listener.CreateResults[0].LocalNr, 1);
    EXPECT_EQ(A->getState(), PS::Joined);
    EXPECT_TRUE(A->getLocalPlayer().getIsMasterClient());
    EXPECT_FALSE(A->getCurrentlyJoinedRoom().getName().empty()) << "the server names the room";

    Connect(B, "bob");
    JoinOrCreate(B);
    // Code 0 for the random join shows that B was matched. Had JoinOrCreate needed to create a
    // room, the last random join would have left 32760 here and B would be actor 1 of its own
    // room.
    EXPECT_EQ(B.Listener.JoinRandomResults.back().Code, 0);
    EXPECT_EQ(B.Listener.JoinRandomResults.back().LocalNr, 2);
    EXPECT_FALSE(B->getLocalPlayer().getIsMasterClient());
    const LB::MutableRoom& Room = B->getCurrentlyJoinedRoom();
    EXPECT_EQ(Room.getName(), A->getCurrentlyJoinedRoom().getName());
    ASSERT_EQ(Room.getPlayerCount(), 2);
    EXPECT_EQ(Room.getPlayers()[0].getNumber(), 1);
    EXPECT_EQ(Room.getPlayers()[0].getName(), JString("alice"));
    EXPECT_TRUE(Room.getPlayers()[0].getIsMasterClient());
    EXPECT_EQ(Room.getPlayers()[1].getName(), JString("bob"));
    EXPECT_EQ(Room.getMaxPlayers(), 2);
    EXPECT_TRUE(Room.getIsOpen());
    // The fallback is -1 because the stored value is 0: a lost key gives -1 and fails. The line
    // below turns this round, with 0 as the fallback for a value that is not 0.
    EXPECT_EQ(Room.getCustomProperties().getValueOr<int32_t>(Key(int32_t(102)), -1), 0);
    EXPECT_NE(Room.getCustomProperties().getValueOr<int64_t>(Key(int32_t(101)), 0), 0);

    // Callbacks run while their client is serviced, so A learns of B only when A itself is pumped.
    ASSERT_TRUE(PumpUntil({&A}, [&] { return !A.Listener.Joined.empty(); }));
    EXPECT_EQ(A.Listener.Joined[0].first, 2);
    EXPECT_EQ(A.Listener.Joined[0].second, (std::vector<int>{1, 2}));
    EXPECT_EQ(A->getCurrentlyJoinedRoom().getPlayerCount(), 2);

    // The room is full: a third player, asking before its lobby join is answered (the first statistics
    // come with the connect result), finds no room, is back in the lobby, and then gets a room of its own.
    C.Listener.OnAppStats = [&] {
        // Statistics keep coming, and without this check each later one would send another join
        // request.
        if (C.Listener.AppStatsChanges == 1)
        {
            EXPECT_TRUE(C->opJoinRandomRoom(Hashtable(), 2));
        }
    };
    // Connects directly instead of through the Connect helper, after which a client is already in
    // the lobby. The handler above has to send its join before that point.
    ASSERT_TRUE(C->connect(LB::AuthenticationValues(), "carol", Server->GetEndpoint()));
    ASSERT_TRUE(PumpUntil({&C}, [&] { return !C.Listener.JoinRandomResults.empty(); }));
    EXPECT_EQ(C.Listener.JoinRandomResults[0].Code, 32760);
    EXPECT_EQ(C->getState(), PS::JoinedLobby);
    // The early join fails and leads back to the lobby, yet the listener hears of one lobby join,
    // not two.
    EXPECT_EQ(C.Listener.LobbyJoins, 1);
    JoinOrCreate(C);
    // Actor numbers count per room, so the creator of a second room is number 1 again.
    EXPECT_EQ(C->getLocalPlayer().getNumber(), 1);
    EXPECT_NE(C->getCurrentlyJoinedRoom().getName(), Room.getName());
}

TEST_F(RealtimeClientServer, EventsTravelBothWaysStampedWithTheSender)
{
    FTestClient A, B;
    Connect(A, "alice");
    JoinOrCreate(A);
    Connect(B, "bob");
    JoinOrCreate(B);

    // The two events differ in code and in payload number, so an event echoed to its sender could
    // not be mistaken for the other player's.
    ASSERT_TRUE(A->opRaiseEvent(true, GamePayload(7), 16));
    ASSERT_TRUE(B->opRaiseEvent(true, GamePayload(8), 32));
    ASSERT_TRUE(PumpUntil({&A, &B}, [&] { return !A.Listener.Events.empty() && !B.Listener.Events.empty(); }));
    const auto& AtB = B.Listener.Events[0];
    EXPECT_EQ(AtB.Sender, 1);
    EXPECT_EQ(AtB.Code, 16);
    ASSERT_NE(AtB.Content.getIf<Hashtable>(), nullptr);
    EXPECT_TRUE(*AtB.Content.getIf<Hashtable>() == GamePayload(7));
    const auto& AtA = A.Listener.Events[0];
    EXPECT_EQ(AtA.Sender, 2);
    EXPECT_EQ(AtA.Code, 32);
    EXPECT_TRUE(*AtA.Content.getIf<Hashtable>() == GamePayload(8));

    // A bare value is content too.
    ASSERT_TRUE(A->opRaiseEvent(true, Object(int32_t(5)), 48));
    ASSERT_TRUE(PumpUntil({&A, &B}, [&] { return B.Listener.Events.size() == 2; }));
    EXPECT_TRUE(B.Listener.Events[1].Content == Object(int32_t(5)));
    EXPECT_EQ(A.Listener.Events.size(), 1u) << "receiver group 0 leaves the sender out";
}

TEST_F(RealtimeClientServer, ReliableEventsArriveOnceInOrderAndUnreliableOnesArriveUnderNoLoad)
{
    FTestClient A, B;
    Connect(A, "alice");
    JoinOrCreate(A);
    Connect(B, "bob");
    JoinOrCreate(B);

    constexpr int Count = 200;
    for (int32_t I = 0; I < Count; ++I)
        ASSERT_TRUE(A->opRaiseEvent(true, GamePayload(I), 16));
    // Waits for at least Count events and leaves order and repeats to the loop below. If event 5
    // came twice, index 6 would hold 5 and the comparison there would fail.
    ASSERT_TRUE(PumpUntil({&A, &B}, [&] { return B.Listener.Events.size() >= Count; }));
    for (int32_t I = 0; I < Count; ++I)
        ASSERT_EQ(SequenceOf(B.Listener.Events[I]), I);

    // Ten headset samples a second for a second.
    B.Listener.Events.clear();
    // Numbering starts at 0 again, which works because the recorded events were cleared just
    // before.
    for (int32_t I = 0; I < 10; ++I)
    {
        ASSERT_TRUE(A->opRaiseEvent(false, GamePayload(I), 48));
        // The condition is never true, so this is a pause of 100 ms during which both clients are
        // still serviced. Ten rounds spread the sends over about a second. The result is ignored
        // because running out of time is the intended end.
        PumpUntil(
            {&A, &B}, [] { return false; }, 100ms);
    }
    ASSERT_TRUE(PumpUntil({&A, &B}, [&] { return B.Listener.Events.size() >= 10; }));
    // The wait accepts ten or more; this line rules out a repeated event.
    EXPECT_EQ(B.Listener.Events.size(), 10u);
    EXPECT_EQ(SequenceOf(B.Listener.Events.back()), 9);
}

TEST_F(RealtimeClientServer, MasterMovesToTheLowestRemainingActor)
{
    FTestClient A, B, C;
    RoomOfThree(A, B, C);
    // An assertion that fails inside RoomOfThree does not end this test. Without the return, the
    // lines below would work on clients that are in no room.
    if (HasFatalFailure())
        return;
    ASSERT_EQ(C->getLocalPlayer().getNumber(), 3);

    // A created the room and is its master as actor 1, so its leaving forces a handover. The
    // lowest number left is B's 2.
    ASSERT_TRUE(A->opLeaveRoom());
    EXPECT_EQ(A->getState(), PS::Leaving);
    ASSERT_TRUE(PumpUntil({&A, &B, &C}, [&] { return !B.Listener.Left.empty() && !C.Listener.Left.empty(); }));
    EXPECT_EQ(B.Listener.Left[0], std::make_pair(1, false));
    EXPECT_TRUE(B->getLocalPlayer().getIsMasterClient());
    // Each pair holds the new master first and the old one second: from 1 to 2 is recorded as {2,
    // 1}.
    EXPECT_EQ(B.Listener.MasterChanges, (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_FALSE(C->getLocalPlayer().getIsMasterClient());
    EXPECT_EQ(C->getCurrentlyJoinedRoom().getMasterClientID(), 2);
    ASSERT_EQ(C->getCurrentlyJoinedRoom().getPlayerCount(), 2);
    // Players are listed by ascending actor number, so with actor 1 gone the first entry is actor
    // 2, the new master.
    EXPECT_TRUE(C->getCurrentlyJoinedRoom().getPlayers()[0].getIsMasterClient());

    // The leaver is back in the lobby, with no room.
    ASSERT_TRUE(PumpUntil({&A}, [&] { return A->getState() == PS::JoinedLobby; }));
    EXPECT_EQ(A.Listener.LeaveResults, std::vector<int>{0});
    EXPECT_EQ(A->getCurrentlyJoinedRoom().getPlayerCount(), 0);
    EXPECT_EQ(A->getLocalPlayer().getNumber(), -1);
    EXPECT_FALSE(A->getLocalPlayer().getIsMasterClient());
    const std::vector<int>& S = A.Listener.States;
    ASSERT_GE(S.size(), 3u);
    // The recorded states go from Joined straight to Authenticated. Leaving, which getState()
    // returned right after the call, is not among them, so this list cannot be used to wait for
    // it.
    EXPECT_EQ(std::vector<int>(S.end() - 3, S.end()),
              (std::vector<int>{PS::Joined, PS::Authenticated, PS::JoinedLobby}));

    // Actor numbers are not reused; the room goes away with its last player.
    FTestClient D;
    Connect(D, "dave");
    ASSERT_TRUE(D->opJoinRandomRoom(Hashtable(), 3));
    ASSERT_TRUE(PumpUntil({&D}, [&] { return D->getState() == PS::Joined; }));
    // Actors 2 and 3 are still in the room of three, so D takes the free place. It gets 4 and not
    // the 1 that A gave up.
    EXPECT_EQ(D->getLocalPlayer().getNumber(), 4);
    for (FTestClient* Each : {&B, &C, &D})
        (*Each)->disconnect();
    // Both conditions are needed: the server's room count and the client's own state are updated
    // separately, and either may come first.
    ASSERT_TRUE(
        PumpUntil({&B, &C, &D}, [&] { return Server->GetStats().Rooms == 0 && D->getState() == PS::Disconnected; }));
    EXPECT_EQ(D->getState(), PS::Disconnected);
    EXPECT_EQ(D.Listener.Disconnects, 1);
}

TEST_F(RealtimeClientServer, ClosedRoomsAreNotMatchedAndOpeningIsSeenByThePeer)
{
    FTestClient A, B;
    Connect(A, "alice");
    JoinOrCreate(A);
    ASSERT_TRUE(A->getCurrentlyJoinedRoom().setIsOpen(false));
    EXPECT_FALSE(A->getCurrentlyJoinedRoom().getIsOpen());
    Connect(B, "bob");
    // A and B use separate connections, so nothing orders their requests at the server. Sync lets
    // A's change take effect first; otherwise B's join could arrive while the room is still open.
    Sync(A);
    ASSERT_TRUE(B->opJoinRandomRoom(Hashtable(), 2));
    ASSERT_TRUE(PumpUntil({&A, &B}, [&] { return !B.Listener.JoinRandomResults.empty(); }));
    EXPECT_EQ(B.Listener.JoinRandomResults[0].Code, 32760);

    ASSERT_TRUE(A->getCurrentlyJoinedRoom().setIsOpen(true, LB::WebFlags()));
    Sync(A);
    JoinOrCreate(B);
    EXPECT_EQ(B.Listener.JoinRandomResults.back().Code, 0);
    // B is actor 2 and not the master, so this also shows that any player may change the room.
    ASSERT_TRUE(B->getCurrentlyJoinedRoom().setIsOpen(false));
    // A closed and opened the room itself before this. The wait relies on A's own changes not
    // being recorded here, so that the first entry is B's change.
    ASSERT_TRUE(PumpUntil({&A, &B}, [&] { return !A.Listener.RoomPropertyChanges.empty(); }));
    EXPECT_FALSE(A->getCurrentlyJoinedRoom().getIsOpen());
}

TEST_F(RealtimeClientServer, DifferentApplicationVersionsNeverMeet)
{
    // B differs from A in the version only and C in the application only, while D matches A in
    // both. Thus each part is shown to separate players by itself, and D shows that A's room could
    // be joined all along.
    FTestClient A("3.2"), B("3.3"), C("3.2", "another-application"), D("3.2");
    Connect(A, "alice");
    JoinOrCreate(A);
    for (FTestClient* Other : {&B, &C})
    {
        Connect(*Other, "other");
        JoinOrCreate(*Other);
        EXPECT_EQ(Other->Listener.JoinRandomResults.back().Code, 32760);
        EXPECT_EQ((*Other)->getLocalPlayer().getNumber(), 1);
    }
    Connect(D, "dave");
    JoinOrCreate(D);
    EXPECT_EQ(D.Listener.JoinRandomResults.back().Code, 0);
    EXPECT_EQ(D->getCurrentlyJoinedRoom().getName(), A->getCurrentlyJoinedRoom().getName());
}

// A false return is the client's own refusal, given at once, so these checks need no pumping. They
// follow the client through its stages, from unconnected to lobby to room, because the same call
// is refused or accepted depending on the stage.
TEST_F(RealtimeClientServer, RaiseEventNeedsARoomAndRefusesWhatItCannotDo)
{
    FTestClient A;
    EXPECT_FALSE(A->opRaiseEvent(true, Hashtable(), 16)) << "not connected";
    EXPECT_FALSE(A->opJoinRandomRoom());
    Connect(A, "alice");
    EXPECT_FALSE(A->opRaiseEvent(true, Hashtable(), 16)) << "not in a room";
    EXPECT_FALSE(A->opLeaveRoom());
    EXPECT_FALSE(A->connect(LB::AuthenticationValues(), "again", Server->GetEndpoint())) << "already connected";
    JoinOrCreate(A);
    LB::RaiseEventOptions Cached;
    Cached.eventCaching = 4;
    EXPECT_FALSE(A->opRaiseEvent(true, Hashtable(), 16, Cached));
    LB::RaiseEventOptions BadChannel;
    // Channels are numbered from 0, so with a ChannelCount of 4 the last valid one is 3, and 4 is
    // the first to be refused.
    BadChannel.channelID = RealtimeWire::ChannelCount;
    EXPECT_FALSE(A->opRaiseEvent(true, Hashtable(), 16, BadChannel));
    Hashtable Huge;
    // The text alone is as long as the largest packet, so the type tags, lengths and message
    // header take the request over the limit.
    Huge.put(uint8_t(2), JString(std::string(RealtimeWire::DefaultMaxPacketSize, 'x')));
    EXPECT_FALSE(A->opRaiseEvent(true, Huge, 16)) << "larger than a packet";
    // The refusals above leave the client connected and in its room.
    EXPECT_TRUE(A->opRaiseEvent(true, GamePayload(1), 16));
}

TEST_F(RealtimeClientServer, ConnectFailuresArriveAsConnectResults)
{
    FTestClient BadAddress, NoServer;
    // The call succeeds even though the port cannot be read; the error arrives later through
    // onConnectResult, like every other failure in this test.
    ASSERT_TRUE(BadAddress->connect(LB::AuthenticationValues(), "x", "127.0.0.1:notaport"));
    ASSERT_TRUE(PumpUntil({&BadAddress}, [&] { return !BadAddress.Listener.ConnectResults.empty(); }));
    EXPECT_EQ(BadAddress.Listener.ConnectResults[0], LB::ErrorCode::BAD_SERVER_ADDRESS);
    EXPECT_EQ(BadAddress->getState(), PS::Disconnected);

    // Nothing listens on the port of a stopped server.
    const std::string Endpoint = Server->GetEndpoint();
    Server->Stop();
    // Without an answer the attempt ends by timeout. The short value keeps the test quick, and the
    // 10 s below are only an upper bound.
    NoServer->setDisconnectTimeout(500);
    ASSERT_TRUE(NoServer->connect(LB::AuthenticationValues(), "x", Endpoint));
    EXPECT_EQ(NoServer->getState(), PS::ConnectingToNameserver);
    ASSERT_TRUE(PumpUntil(
        {&NoServer}, [&] { return !NoServer.Listener.ConnectResults.empty(); }, 10s));
    EXPECT_EQ(NoServer.Listener.ConnectResults[0], LB::ErrorCode::CONNECT_FAILED);
    EXPECT_EQ(NoServer->getState(), PS::Disconnected);

    FTestClient NoApp("3.2", "");
    // The next case is refused by an answering server, so the one stopped above has to be
    // replaced. The endpoint is read again because it belongs to the new server.
    StartServer();
    ASSERT_TRUE(NoApp->connect(LB::AuthenticationValues(), "x", Server->GetEndpoint()));
    ASSERT_TRUE(PumpUntil({&NoApp}, [&] { return !NoApp.Listener.ConnectResults.empty(); }));
    EXPECT_EQ(NoApp.Listener.ConnectResults[0], LB::ErrorCode::INVALID_AUTHENTICATION);
}

TEST_F(RealtimeClientServer, ARefusedAuthenticationReachesTheConnectResultWithTheServersReason)
{
    // The lengths below are derived from the default limits, but the expected texts contain them
    // as literal numbers: a limit of 256 plus one byte gives the 257 in the message. Changing a
    // default means changing the texts too, and the fixture's server has to run with the same
    // limits.
    const RealtimeServer::FServerSettings Defaults;
    const std::string Long(Defaults.MaxAppIdBytes + 1, 'a');
    const std::string LongName(Defaults.MaxUserNameBytes + 1, 'n');
    const struct
    {
        const char* Name;
        std::string AppId, Version, UserName;
        int Code;
        const char* Text; // the server's reason, as it words it
    } Cases[] = {
        {"application identifier over its limit", Long, "3.2", "u", LB::ErrorCode::INVALID_ARGUMENT,
         "application identifier over the limit (257 bytes, at most 256)"},
        {"version over its limit", TestAppId, std::string(Defaults.MaxAppVersionBytes + 1, 'v'), "u",
         LB::ErrorCode::INVALID_ARGUMENT, "application version over the limit (65 bytes, at most 64)"},
        {"user name over its limit", TestAppId, "3.2", LongName, LB::ErrorCode::INVALID_ARGUMENT,
         "user name over the limit (257 bytes, at most 256)"},
        {"no application identifier", "", "3.2", "u", LB::ErrorCode::INVALID_AUTHENTICATION,
         "an application identifier and version are needed"},
    };
    for (const auto& Case : Cases)
    {
        FTestClient C(Case.Version.c_str(), Case.AppId.c_str());
        ASSERT_TRUE(C->connect(LB::AuthenticationValues(), Case.UserName.c_str(), Server->GetEndpoint()));
        ASSERT_TRUE(PumpUntil({&C}, [&] { return !C.Listener.ConnectResults.empty(); })) << Case.Name;
        // Comparing the whole list checks the code and also that exactly one result arrived.
        EXPECT_EQ(C.Listener.ConnectResults, std::vector<int>{Case.Code}) << Case.Name;
        EXPECT_EQ(C.Listener.ConnectTexts, std::vector<std::string>{Case.Text}) << Case.Name;
        EXPECT_EQ(C->getState(), PS::Disconnected) << Case.Name;
        // The server hangs up after its answer; that says nothing more to the listener.
        ASSERT_TRUE(PumpUntil({&C}, [&] { return Server->GetStats().PeersConnected == 0; })) << Case.Name;
        // One more service call gives the client a chance to handle the hang-up. A second result,
        // a connection error or a disconnect callback would show in the lines below.
        C->service();
        EXPECT_EQ(C.Listener.ConnectResults.size(), 1u) << Case.Name;
        EXPECT_TRUE(C.Listener.ConnectionErrors.empty()) << Case.Name;
        EXPECT_EQ(C.Listener.Disconnects, 0) << Case.Name;
    }
}

TEST_F(RealtimeClientServer, RaiseEventOptionsChooseTheReceivers)
{
    FTestClient A, B, C;
    RoomOfThree(A, B, C);
    if (HasFatalFailure())
        return;
    const std::vector<uint8_t> Group5{5};
    // The first list, the groups to leave, is null; C only adds group 5.
    ASSERT_TRUE(C->opChangeGroups(nullptr, &Group5));

    const auto Options = [](uint8_t Receivers, std::vector<int32_t> Targets, uint8_t Group) {
        LB::RaiseEventOptions O;
        O.receiverGroup = Receivers;
        O.targetPlayers = std::move(Targets);
        O.interestGroup = Group;
        return O;
    };
    // Event code = case number; each case names who receives it.
    const struct
    {
        FTestClient* Sender;
        LB::RaiseEventOptions Options;
        std::vector<FTestClient*> Receivers;
    } Cases[] = {
        {&A, Options(LB::ReceiverGroup::ALL, {}, 0), {&A, &B, &C}},
        {&B, Options(LB::ReceiverGroup::MASTER_CLIENT, {}, 0), {&A}},
        {&A, Options(LB::ReceiverGroup::OTHERS, {3}, 0), {&C}},
        {&A, Options(LB::ReceiverGroup::OTHERS, {1, 2}, 0), {&A, &B}},
        {&A, Options(LB::ReceiverGroup::OTHERS, {}, 5), {&C}},
        {&C, Options(LB::ReceiverGroup::OTHERS, {}, 6), {}},
    };
    Sync(C); // the group change has taken effect before anyone sends
    // Codes are handed out in table order and serve as indexes into Cases further down. In case 3
    // the targets {1, 2} include the sender A, who does receive the event, since targets replace
    // the receiver group.
    uint8_t Code = 0;
    for (const auto& Case : Cases)
        ASSERT_TRUE((*Case.Sender)->opRaiseEvent(true, Hashtable(), Code++, Case.Options));
    // A last event to everyone marks the end.
    for (FTestClient* Each : {&A, &B, &C})
        ASSERT_TRUE((*Each)->opRaiseEvent(true, Hashtable(), 99, Options(LB::ReceiverGroup::ALL, {}, 0)));
    // Each of the three players sends one closing event to everyone, so a client is done at three.
    // Reliable events of one sender arrive in order, so by then everything sent earlier has
    // arrived too, and an event that is absent was not sent to this client.
    const auto Ended = [](FTestClient& C) {
        return std::count_if(C.Listener.Events.begin(), C.Listener.Events.end(),
                             [](const auto& E) { return E.Code == 99; }) == 3;
    };
    ASSERT_TRUE(PumpUntil({&A, &B, &C}, [&] { return Ended(A) && Ended(B) && Ended(C); }));
    for (FTestClient* Each : {&A, &B, &C})
    {
        std::vector<int> Got;
        for (const auto& E : Each->Listener.Events)
            if (E.Code != 99)
                Got.push_back(E.Code);
        // Built in ascending order, which is why Got is sorted before the comparison. The table
        // gives A the cases 0, 1 and 3, B the cases 0 and 3, and C the cases 0, 2 and 4; case 5
        // reaches nobody, as no one subscribed to group 6.
        std::vector<int> Expected;
        for (int I = 0; I < int(std::size(Cases)); ++I)
            if (std::count(Cases[I].Receivers.begin(), Cases[I].Receivers.end(), Each))
                Expected.push_back(I);
        std::sort(Got.begin(), Got.end()); // events of different senders may cross
        EXPECT_EQ(Got, Expected) << "player " << (*Each)->getLocalPlayer().getNumber();
    }
}

TEST(RealtimeServerLimits, RoomsPeersAndNamesAreBounded)
{
    RealtimeServer::FServerSettings Settings = QuietSettings();
    // The smallest limits that still allow the scenario: two clients compete for one room, and a
    // third finds both peer slots taken.
    Settings.MaxRooms = 1;
    Settings.MaxPeers = 2;
    RealtimeServer::FServer Server(Settings);
    ASSERT_TRUE(Server.Start());
    // Declared after the server, so the clients are destroyed before it.
    FTestClient A, B, C;
    for (FTestClient* Each : {&A, &B})
    {
        ASSERT_TRUE((*Each)->connect(LB::AuthenticationValues(), "x", Server.GetEndpoint()));
        ASSERT_TRUE(PumpUntil({Each}, [&] { return (*Each)->getState() == PS::JoinedLobby; }));
    }
    ASSERT_TRUE(A->opCreateRoom("taken"));
    ASSERT_TRUE(PumpUntil({&A}, [&] { return !A.Listener.CreateResults.empty(); }));
    ASSERT_EQ(A.Listener.CreateResults[0].Code, 0);
    // The room limit is already reached here, but the taken name is what gets reported. Only the
    // free name further down is answered with SERVER_FULL.
    ASSERT_TRUE(B->opCreateRoom("taken"));
    ASSERT_TRUE(PumpUntil({&B}, [&] { return !B.Listener.CreateResults.empty(); }));
    EXPECT_EQ(B.Listener.CreateResults[0].Code, LB::ErrorCode::ROOM_ALREADY_EXISTS);
    EXPECT_EQ(B->getState(), PS::JoinedLobby);
    ASSERT_TRUE(B->opCreateRoom("another"));
    ASSERT_TRUE(PumpUntil({&B}, [&] { return B.Listener.CreateResults.size() == 2; }));
    EXPECT_EQ(B.Listener.CreateResults[1].Code, LB::ErrorCode::SERVER_FULL);

    // A third client finds no free peer slot.
    C->setDisconnectTimeout(500);
    ASSERT_TRUE(C->connect(LB::AuthenticationValues(), "x", Server.GetEndpoint()));
    ASSERT_TRUE(PumpUntil(
        {&C}, [&] { return !C.Listener.ConnectResults.empty(); }, 10s));
    EXPECT_EQ(C.Listener.ConnectResults[0], LB::ErrorCode::CONNECT_FAILED);
}

// Fixture with a server that notices silence within about a second and sends statistics often, so
// that tests of both finish quickly.
class RealtimeShortTimeouts : public FServerTest
{
protected:
    void SetUp() override
    {
        RealtimeServer::FServerSettings S = QuietSettings();
        S.PeerTimeoutMs = 1000;
        S.StatsIntervalMs = 200;
        // Zero switches off disconnecting for malformed packets, so one peer can send a whole
        // series of them.
        S.MaxMalformedPerPeer = 0;
        StartServer(std::move(S));
    }
};

TEST_F(RealtimeShortTimeouts, AClientThatVanishesIsReportedAsLeft)
{
    FTestClient A, B;
    Connect(A, "alice");
    JoinOrCreate(A);
    Connect(B, "bob");
    JoinOrCreate(B);
    ASSERT_EQ(B->getLocalPlayer().getNumber(), 2);
    B->disconnect();
    // B sent its goodbye; a vanished client does not. Build one that simply stops answering.
    FTestClient Vanishing;
    Connect(Vanishing, "vanishing");
    // B's departure has to be recorded first, so that the second entry in Left can only be the
    // vanishing client's.
    ASSERT_TRUE(PumpUntil({&A}, [&] { return !A.Listener.Left.empty(); }));
    EXPECT_EQ(A.Listener.Left[0], std::make_pair(2, false));
    JoinOrCreate(Vanishing);
    ASSERT_EQ(Vanishing->getLocalPlayer().getNumber(), 3);
    const auto Start = std::chrono::steady_clock::now();
    // Only A is pumped from here on. Vanishing is never serviced and so answers nothing, and the
    // server drops it after its timeout of 1000 ms; the check below allows up to 3 s for that.
    ASSERT_TRUE(PumpUntil(
        {&A}, [&] { return A.Listener.Left.size() == 2; }, 5s));
    EXPECT_LT(std::chrono::steady_clock::now() - Start, 3s);
    EXPECT_EQ(A.Listener.Left[1], std::make_pair(3, false));
    EXPECT_TRUE(A->getLocalPlayer().getIsMasterClient());
    EXPECT_EQ(A->getCurrentlyJoinedRoom().getPlayerCount(), 1);
}

TEST_F(RealtimeShortTimeouts, StatisticsReachAWaitingClient)
{
    FTestClient A, B;
    Connect(A, "alice");
    JoinOrCreate(A);
    Connect(B, "bob");
    // A waits alone in its room: one room, one player; B is online but in no room.
    const int Before = A.Listener.AppStatsChanges;
    // Asks for two further updates, not one: if Before is 3, the wait ends at 5. The first may
    // have been on its way before the server counted B.
    ASSERT_TRUE(PumpUntil({&A, &B}, [&] { return A.Listener.AppStatsChanges > Before + 1; }));
    EXPECT_EQ(A->getCountGamesRunning(), 1);
    EXPECT_EQ(A->getCountPlayersIngame(), 1);
    EXPECT_EQ(A->getCountPlayersOnline(), 2);

    // Automatic lobby statistics are pushed; a request gets its lobbies in the order asked.
    ASSERT_TRUE(PumpUntil({&A}, [&] { return !A.Listener.LobbyStatsPushes.empty(); }));
    // AAA is asked for twice, with types 0 and 2. Name and type together identify a lobby, so the
    // answer has to hold five entries, with the type 2 one last.
    const std::vector<LB::LobbyStatsRequest> Asked{{"", 0}, {"AAA", 0}, {"BBB", 0}, {"CCC", 0}, {"AAA", 2}};
    ASSERT_TRUE(A->opLobbyStats(Asked));
    ASSERT_TRUE(PumpUntil({&A}, [&] { return !A.Listener.LobbyStatsResults.empty(); }));
    const auto& Result = A.Listener.LobbyStatsResults[0];
    ASSERT_EQ(Result.size(), 5u);
    EXPECT_EQ(Result[0].name, JString(""));
    EXPECT_EQ(Result[0].roomCount, 1);
    EXPECT_EQ(Result[0].peerCount, 2) << "one in the lobby, one in its room";
    EXPECT_EQ(Result[4].name, JString("AAA"));
    EXPECT_EQ(Result[4].type, 2);
    EXPECT_EQ(Result[4].roomCount, 0);

    // The lobby's room list names the room.
    ASSERT_TRUE(PumpUntil({&B}, [&] { return B->getRoomNameList().size() == 1; }));
    EXPECT_EQ(B->getRoomNameList()[0], A->getCurrentlyJoinedRoom().getName());
}

TEST_F(RealtimeShortTimeouts, MalformedPacketsAreDroppedAndCountedWhileTheRoomGoesOn)
{
    FTestClient A, B;
    Connect(A, "alice");
    JoinOrCreate(A);
    Connect(B, "bob");
    JoinOrCreate(B);

    FRawPeer Raw(Server->GetPort());
    ASSERT_TRUE(Raw.WaitConnected());
    // The unknown operation and the authentication with an empty table are well-formed packets,
    // yet they belong here: the server counts requests it cannot accept as malformed too. The last
    // entry is one byte over the size limit and goes to a counter of its own.
    const std::vector<std::vector<uint8_t>> Bad = {
        {},                                                              // empty
        {1},                                                             // truncated header
        {1, 6, 1},                                                       // truncated table
        {1, 6, 1, 0, 1, 30, 77},                                         // unknown type tag
        {1, 6, 1, 0, 1, 31, 6, 0xFF, 0xFF, 0xFF, 0xFF},                  // text length of 4 GiB
        {1, 6, 0xFF, 0xFF},                                              // 65535 entries in no bytes
        {4, 16, 1, 0, 0, 0, 0},                                          // a relayed event posing as actor 1
        {1, 99, 0, 0},                                                   // unknown operation
        {1, 1, 0, 0},                                                    // authentication without an application
        std::vector<uint8_t>(RealtimeWire::DefaultMaxPacketSize + 1, 1), // oversized
    };
    for (const auto& Bytes : Bad)
        Raw.SendBytes(Bytes);
    // Held by reference because the wait below reads the counters again and again while the server
    // changes them.
    const auto& Stats = Server->GetStats();
    // Ten packets are sent, and the two counters together must reach ten: nine malformed and one
    // oversized.
    ASSERT_TRUE(Raw.Pump([&] { return Stats.MalformedDropped + Stats.OversizedDropped >= Bad.size(); }));
    EXPECT_EQ(Stats.MalformedDropped, Bad.size() - 1);
    EXPECT_EQ(Stats.OversizedDropped, 1u);

    // The server goes on, and so does the room.
    ASSERT_TRUE(A->opRaiseEvent(true, GamePayload(1), 16));
    ASSERT_TRUE(PumpUntil({&A, &B}, [&] { return !B.Listener.Events.empty(); }));
    EXPECT_EQ(B.Listener.Events[0].Sender, 1);
    EXPECT_TRUE(Raw.Connected) << "this server never disconnects for malformed packets";
}

TEST_F(RealtimeClientServer, ASenderOfMalformedPacketsIsDisconnectedAndLeavesItsRoom)
{
    FTestClient A;
    Connect(A, "alice");
    JoinOrCreate(A);

    // A hand-made client that joins properly and then misbehaves.
    FRawPeer Raw(Server->GetPort());
    ASSERT_TRUE(Raw.WaitConnected());
    Hashtable Auth;
    Auth.put(RealtimeWire::Param::AppId, TestAppId);
    Auth.put(RealtimeWire::Param::AppVersion, "3.2");
    Auth.put(RealtimeWire::Param::UserName, "mallory");
    Raw.SendRequest(RealtimeWire::Op::Authenticate, Auth);
    // Sent right behind the authentication, without waiting for its answer.
    Raw.SendRequest(RealtimeWire::Op::JoinRandomRoom, Hashtable());
    // The raw peer is not a client that PumpUntil can service, so the condition does it. Its Pump
    // call stands first, because behind the && it would be skipped for as long as the list is
    // empty.
    ASSERT_TRUE(PumpUntil({&A}, [&] { return Raw.Pump([] { return true; }) && !A.Listener.Joined.empty(); }));

    // An event that names another sender is still stamped with its real one.
    Hashtable Posing;
    Posing.put(RealtimeWire::Param::EventCode, uint8_t(16));
    // Number 1 is A's. The raw peer joined second, so the server has to stamp the event with 2.
    Posing.put(RealtimeWire::Param::ActorNr, int32_t(1));
    Raw.SendRequest(RealtimeWire::Op::RaiseEvent, Posing);
    ASSERT_TRUE(PumpUntil({&A}, [&] { return Raw.Pump([] { return true; }) && !A.Listener.Events.empty(); }));
    EXPECT_EQ(A.Listener.Events[0].Sender, 2);

    const RealtimeServer::FServerSettings Defaults;
    // Sends exactly as many broken packets as the limit, so reaching it must be enough for the
    // disconnect.
    for (uint32_t I = 0; I < Defaults.MaxMalformedPerPeer; ++I)
        Raw.SendBytes({1, 6, 1});
    ASSERT_TRUE(PumpUntil({&A}, [&] { return Raw.Pump([] { return true; }) && !A.Listener.Left.empty(); }));
    EXPECT_EQ(A.Listener.Left[0].first, 2);
    // The room learns of the departure separately from the raw peer, which still has to be pumped
    // until it sees its own disconnect.
    ASSERT_TRUE(Raw.Pump([&] { return Raw.Disconnected; }));
    EXPECT_EQ(Server->GetStats().PeersDisconnected, 1u);
}
} // namespace
} // namespace RealtimeTest
