// What a client can make the server keep is bounded: texts of a connection, room properties and the
// application entries. Each case floods a real server and ends with a legitimate pair still playing.
#include "RealtimeTestSupport.h"

#include "ExitGames/LoadBalancing/ErrorCode.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace RealtimeTest
{
namespace
{
namespace PS = LB::PeerStates;
namespace Param = RealtimeWire::Param;
namespace Op = RealtimeWire::Op;

// A server whose log lines are kept.
class RealtimeServerGrowth : public FServerTest
{
protected:
    void SetUp() override
    {
        RealtimeServer::FServerSettings S = QuietSettings();
        S.Log = [this](std::string_view Line) {
            std::lock_guard Lock(LogMutex);
            LogBytes += Line.size();
            if (Line.find("cannot allocate") != std::string_view::npos)
                AllocationLines.emplace_back(Line);
            LongestLine = std::max(LongestLine, Line.size());
        };
        StartServer(std::move(S));
    }

    // The server logs until it has stopped; it goes before the log it writes to.
    void TearDown() override { Server.reset(); }

    // A and B in one room; B receives A's event.
    void ExpectPairPlays(FTestClient& A, FTestClient& B)
    {
        ASSERT_EQ(A->getState(), PS::Joined);
        ASSERT_EQ(B->getState(), PS::Joined);
        const std::size_t Before = B.Listener.Events.size();
        Hashtable Move;
        Move.put(uint8_t(1), uint8_t(72));
        ASSERT_TRUE(A->opRaiseEvent(true, Move, 16));
        ASSERT_TRUE(PumpUntil({&A, &B}, [&] { return B.Listener.Events.size() > Before; }));
        EXPECT_EQ(B.Listener.Events.back().Sender, A->getLocalPlayer().getNumber());
    }

    void StartPair(FTestClient& A, FTestClient& B)
    {
        Connect(A, "alice");
        JoinOrCreate(A);
        Connect(B, "bob");
        JoinOrCreate(B);
        ASSERT_TRUE(PumpUntil({&A, &B}, [&] { return !A.Listener.Joined.empty(); }));
    }

    // The response to Op of a raw peer, waited for with a deadline; -1 when none came.
    static int ResponseCode(FRawPeer& Raw, uint8_t OpCode)
    {
        const auto Find = [&] {
            for (const RealtimeWire::FMessage& M : Raw.Received)
                if (M.Kind == RealtimeWire::EKind::Response && M.Code == OpCode)
                    return M.ReturnCode;
            return -1;
        };
        Raw.Pump([&] { return Find() != -1; });
        return Find();
    }

    std::mutex LogMutex;
    std::size_t LogBytes = 0;
    std::size_t LongestLine = 0;
    std::vector<std::string> AllocationLines;
};

Hashtable Authentication(std::string AppId, std::string Version, std::string UserName, std::string UserId)
{
    Hashtable Auth;
    Auth.put(Param::AppId, JString(AppId));
    Auth.put(Param::AppVersion, JString(Version));
    Auth.put(Param::UserName, JString(UserName));
    Auth.put(Param::UserId, JString(UserId));
    Auth.put(Param::ServerType, uint8_t(1));
    return Auth;
}

TEST_F(RealtimeServerGrowth, ConnectionTextsOverTheirLimitsAreRefusedAndLeaveNothingBehind)
{
    FTestClient A, B;
    StartPair(A, B);
    const RealtimeServer::FServerSettings Defaults;
    const std::string Id = TestAppId;
    const std::string Huge(8000, 'x');
    const struct
    {
        const char* Name;
        Hashtable Auth;
        int Expected;
    } Cases[] = {
        {"8000-byte application id", Authentication(Huge, "3.2", "u", ""), LB::ErrorCode::INVALID_ARGUMENT},
        {"8000-byte version", Authentication(Id, Huge, "u", ""), LB::ErrorCode::INVALID_ARGUMENT},
        {"8000-byte user name", Authentication(Id, "3.2", Huge, ""), LB::ErrorCode::INVALID_ARGUMENT},
        {"8000-byte user id", Authentication(Id, "3.2", "u", Huge), LB::ErrorCode::INVALID_ARGUMENT},
        {"application id one byte over", Authentication(std::string(Defaults.MaxAppIdBytes + 1, 'a'), "3.2", "u", ""),
         LB::ErrorCode::INVALID_ARGUMENT},
        {"application id at the limit", Authentication(std::string(Defaults.MaxAppIdBytes, 'a'), "3.2", "u", ""),
         LB::ErrorCode::OK},
        {"user name at the limit", Authentication(Id, "3.2", std::string(Defaults.MaxUserNameBytes, 'n'), ""),
         LB::ErrorCode::OK},
    };
    int Refused = 0;
    for (const auto& Case : Cases)
    {
        // Each case a few times, each with a new connection.
        for (int Round = 0; Round < 10; ++Round)
        {
            FRawPeer Raw(Server->GetPort());
            ASSERT_TRUE(Raw.WaitConnected()) << Case.Name;
            Raw.SendRequest(Op::Authenticate, Case.Auth);
            ASSERT_EQ(ResponseCode(Raw, Op::Authenticate), Case.Expected) << Case.Name;
            if (Case.Expected != LB::ErrorCode::OK)
            {
                ++Refused;
                EXPECT_TRUE(Raw.Pump([&] { return Raw.Disconnected; })) << Case.Name << ": the server hangs up";
            }
            else
                EXPECT_TRUE(Raw.Disconnect());
        }
    }
    // The accepted connections are gone too; only the pair's application entry is left.
    ASSERT_TRUE(PumpUntil({&A, &B}, [&] { return Server->GetStats().PeersConnected == 2; }));
    EXPECT_EQ(Server->GetStats().Applications, 1u);
    EXPECT_EQ(Server->GetStats().RequestsOverLimit, static_cast<uint64_t>(Refused));
    {
        std::lock_guard Lock(LogMutex);
        EXPECT_LE(LongestLine, 400u) << "client texts are cut in the log";
        EXPECT_LT(LogBytes, 70u * 10 * 400) << "a few lines per connection";
    }
    ExpectPairPlays(A, B);
}

TEST_F(RealtimeServerGrowth, ApplicationEntriesGoWithTheirLastConnection)
{
    FTestClient A, B;
    StartPair(A, B);
    for (int I = 0; I < 100; ++I)
    {
        const std::string AppId = "app-" + std::to_string(I) + std::string(200, 'z');
        FTestClient C("3.2", AppId.c_str());
        Connect(C, "visitor");
        EXPECT_EQ(Server->GetStats().Applications, 2u);
        C->disconnect();
        ASSERT_TRUE(PumpUntil({&C}, [&] { return C->getState() == PS::Disconnected; }));
        ASSERT_TRUE(PumpUntil({&A}, [&] { return Server->GetStats().Applications == 1; })) << "visitor " << I;
    }
    ExpectPairPlays(A, B);
}

// Properties of n text keys "k000".."k<n-1>", each with a text value of the given length.
Hashtable Properties(int From, int Count, std::size_t ValueBytes)
{
    Hashtable T;
    for (int K = From; K < From + Count; ++K)
    {
        char Name[16];
        std::snprintf(Name, sizeof Name, "k%03d", K);
        T.put(Name, JString(std::string(ValueBytes, 'v')));
    }
    return T;
}

TEST_F(RealtimeServerGrowth, RoomPropertiesStopAtTheirLimitsAndAJoinerIsStillAnswered)
{
    const RealtimeServer::FServerSettings Defaults;
    ASSERT_EQ(Defaults.MaxRoomPropertyKeys, 256u);
    ASSERT_EQ(Defaults.MaxRoomPropertyBytes, 8192u);
    // Hand-worked sizes: an entry "kNNN" -> text of L bytes takes 1+4+4 + 1+4+L bytes, and the table
    // 2 more. Batches of 50 entries with 1-byte values (15 bytes each) reach the key limit first: five
    // batches hold 250 keys, the sixth would hold 300. Batches of 10 entries with 500-byte values (514
    // bytes each) reach the byte limit: one batch takes 5,142 bytes, two would take 10,282.
    const struct
    {
        const char* Name;
        int BatchKeys;
        std::size_t ValueBytes;
        int AcceptedBatches;
    } Cases[] = {
        {"key limit", 50, 1, 5},
        {"byte limit", 10, 500, 1},
    };
    for (const auto& Case : Cases)
    {
        FRawPeer Raw(Server->GetPort());
        ASSERT_TRUE(Raw.WaitConnected());
        Raw.SendRequest(Op::Authenticate, Authentication(TestAppId, "3.2", "filler", ""));
        ASSERT_EQ(ResponseCode(Raw, Op::Authenticate), LB::ErrorCode::OK);
        Hashtable Create;
        Create.put(Param::MaxPlayers, int32_t(2));
        Raw.SendRequest(Op::CreateRoom, Create);
        ASSERT_EQ(ResponseCode(Raw, Op::CreateRoom), LB::ErrorCode::OK);

        int Accepted = 0;
        for (int Batch = 0; Batch < 20; ++Batch)
        {
            Hashtable Set;
            Set.put(Param::RoomProps, Properties(Batch * Case.BatchKeys, Case.BatchKeys, Case.ValueBytes));
            Raw.SendRequest(Op::SetRoomProperties, Set);
            // A successful change has no answer; the lobby statistics answer behind it tells it has passed.
            Raw.Received.clear();
            Raw.SendRequest(Op::LobbyStats, Hashtable());
            ASSERT_EQ(ResponseCode(Raw, Op::LobbyStats), LB::ErrorCode::OK);
            const int Refusal = [&] {
                for (const RealtimeWire::FMessage& M : Raw.Received)
                    if (M.Kind == RealtimeWire::EKind::Response && M.Code == Op::SetRoomProperties)
                        return M.ReturnCode;
                return 0;
            }();
            if (Refusal != 0)
            {
                EXPECT_EQ(Refusal, LB::ErrorCode::INVALID_ARGUMENT) << Case.Name;
                break;
            }
            ++Accepted;
        }
        EXPECT_EQ(Accepted, Case.AcceptedBatches) << Case.Name;

        // A joiner gets the answer, with the accepted properties only.
        FTestClient Joiner;
        Connect(Joiner, "joiner");
        JoinOrCreate(Joiner);
        const Hashtable& Got = Joiner->getCurrentlyJoinedRoom().getCustomProperties();
        EXPECT_EQ(Got.getSize(), static_cast<std::size_t>(Case.AcceptedBatches * Case.BatchKeys)) << Case.Name;
        EXPECT_EQ(Joiner->getLocalPlayer().getNumber(), 2) << Case.Name;
        Joiner->disconnect();
        EXPECT_TRUE(PumpUntil({&Joiner}, [&] { return Joiner->getState() == PS::Disconnected; }));
        EXPECT_TRUE(Raw.Disconnect());
    }

    // A room created with properties over the limit is not created.
    FRawPeer Raw(Server->GetPort());
    ASSERT_TRUE(Raw.WaitConnected());
    Raw.SendRequest(Op::Authenticate, Authentication(TestAppId, "3.2", "filler", ""));
    ASSERT_EQ(ResponseCode(Raw, Op::Authenticate), LB::ErrorCode::OK);
    const uint32_t RoomsBefore = Server->GetStats().Rooms;
    Hashtable Create;
    Create.put(Param::RoomProps, Properties(0, 257, 1));
    Raw.SendRequest(Op::CreateRoom, Create);
    EXPECT_EQ(ResponseCode(Raw, Op::CreateRoom), LB::ErrorCode::INVALID_ARGUMENT);
    EXPECT_EQ(Server->GetStats().Rooms, RoomsBefore);
    EXPECT_TRUE(Raw.Disconnect());

    FTestClient A, B;
    StartPair(A, B);
    ExpectPairPlays(A, B);
}
// ENet allocations of one size fail while armed (on any thread), as when memory runs out. The hooks are
// installed before any thread runs and pass every other allocation through.
std::atomic<std::size_t> FailingSize{0};
void* MaybeFailingMalloc(std::size_t Size) { return Size == FailingSize ? nullptr : std::malloc(Size); }
void NoMemory() {}
const bool HooksInstalled = [] {
    ENetCallbacks Hooks{MaybeFailingMalloc, std::free, NoMemory};
    return enet_initialize_with_callbacks(ENET_VERSION, &Hooks) == 0;
}();

class FFailingPackets
{
public:
    explicit FFailingPackets(std::size_t Size) { FailingSize = Size; }
    ~FFailingPackets() { FailingSize = 0; }
};

class FDebugListener : public FRecordingListener
{
public:
    std::vector<std::string> Errors;
    void onDebugOutput(int Level, const JString& Text) override
    {
        if (Level == ExitGames::Common::DebugLevel::ERRORS)
            Errors.push_back(Text.utf8());
    }
};

TEST_F(RealtimeServerGrowth, APacketThatCannotBeAllocatedIsReportedAndNothingElseChanges)
{
    ASSERT_TRUE(HooksInstalled);
    FTestClient A, B;
    StartPair(A, B);
    Hashtable Payload;
    Payload.put(uint8_t(1), JString(std::string(1000, 'p')));
    Hashtable Small;
    Small.put(uint8_t(1), uint8_t(2));
    // The relayed packet: kind, code, sender (6 bytes), then the value: table tag, count (3), byte key (2),
    // text tag, length and 1,000 bytes (1,005): 1,016 bytes.
    {
        FFailingPackets Failing(1016);
        ASSERT_TRUE(A->opRaiseEvent(true, Payload, 16));
        ASSERT_TRUE(A->opRaiseEvent(true, Small, 17));
        ASSERT_TRUE(PumpUntil({&A, &B}, [&] { return !B.Listener.Events.empty(); }));
    }
    ASSERT_EQ(B.Listener.Events.size(), 1u);
    EXPECT_EQ(B.Listener.Events[0].Code, 17) << "the event without a packet is not sent";
    EXPECT_EQ(Server->GetStats().SendsFailed, 1u);
    {
        std::lock_guard Lock(LogMutex);
        ASSERT_EQ(AllocationLines.size(), 1u);
        EXPECT_NE(AllocationLines[0].find("1016 bytes"), std::string::npos) << AllocationLines[0];
    }
    ExpectPairPlays(A, B);

    // The kit: the request it cannot allocate is refused with an error text, and the client goes on.
    FDebugListener Listener;
    LB::Client C(Listener, TestAppId, "3.2", LB::ConnectionProtocol::UDP, true, LB::RegionSelectionMode::DEFAULT);
    LB::RoomOptions Options;
    Options.maxPlayers = 2;
    ASSERT_TRUE(C.connect(LB::AuthenticationValues(), "carol", Server->GetEndpoint()));
    const auto Pump = [&](const std::function<bool()>& Done) {
        const auto Deadline = std::chrono::steady_clock::now() + 5s;
        while (!Done() && std::chrono::steady_clock::now() < Deadline)
        {
            C.service();
            std::this_thread::sleep_for(1ms);
        }
        return Done();
    };
    ASSERT_TRUE(Pump([&] { return C.getState() == PS::JoinedLobby; }));
    ASSERT_TRUE(C.opCreateRoom("alone", Options));
    ASSERT_TRUE(Pump([&] { return C.getState() == PS::Joined; }));
    RealtimeWire::FMessage Request;
    Request.Code = Op::RaiseEvent;
    Request.Params.put(Param::EventCode, uint8_t(16));
    Request.Params.put(Param::EventData, Payload);
    std::vector<uint8_t> Bytes;
    ASSERT_TRUE(RealtimeWire::Encode(Request, Bytes));
    {
        FFailingPackets Failing(Bytes.size());
        EXPECT_FALSE(C.opRaiseEvent(true, Payload, 16));
        C.service();
    }
    ASSERT_EQ(Listener.Errors.size(), 1u);
    EXPECT_NE(Listener.Errors[0].find("not sent"), std::string::npos) << Listener.Errors[0];
    EXPECT_EQ(C.getState(), PS::Joined);
    EXPECT_TRUE(C.opRaiseEvent(true, Payload, 16));
}
} // namespace
} // namespace RealtimeTest
