// What a client can make the server keep or send is bounded: texts of a connection, room properties, the
// application entries, packets, nesting and answers; and what it sends is logged safely. Each case runs
// against a real server.
#include "RealtimeTestSupport.h"

#include "ExitGames/LoadBalancing/ErrorCode.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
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
            Lines.emplace_back(Line);
            LogBytes += Line.size();
            if (Line.find("cannot allocate") != std::string_view::npos)
                AllocationLines.emplace_back(Line);
            RefusedJoins += Line.find("cannot take") != std::string_view::npos;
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

    void StartRawRoom(FRawPeer& Raw, FTestClient& A, FTestClient& B);

    std::mutex LogMutex;
    std::vector<std::string> Lines;
    std::size_t LogBytes = 0;
    std::size_t LongestLine = 0;
    std::vector<std::string> AllocationLines;
    std::size_t RefusedJoins = 0;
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
// A raw peer creates a room of three; A and B join it (actors 2 and 3).
void RealtimeServerGrowth::StartRawRoom(FRawPeer& Raw, FTestClient& A, FTestClient& B)
{
    ASSERT_TRUE(Raw.WaitConnected());
    Raw.SendRequest(Op::Authenticate, Authentication(TestAppId, "3.2", "raw", ""));
    ASSERT_EQ(ResponseCode(Raw, Op::Authenticate), LB::ErrorCode::OK);
    Hashtable Create;
    Create.put(Param::MaxPlayers, int32_t(3));
    Raw.SendRequest(Op::CreateRoom, Create);
    ASSERT_EQ(ResponseCode(Raw, Op::CreateRoom), LB::ErrorCode::OK);
    for (FTestClient* Each : {&A, &B})
    {
        Connect(*Each, "player");
        ASSERT_TRUE((*Each)->opJoinRandomRoom(Hashtable(), 3));
        ASSERT_TRUE(PumpUntil({Each}, [&] { return (*Each)->getState() == PS::Joined; }));
    }
    ASSERT_EQ(B->getLocalPlayer().getNumber(), 3);
}

// The events B received, by code: the sender and the content of the last one of each code.
std::map<int, FRecordingListener::FEvent> ByCode(const FTestClient& B)
{
    std::map<int, FRecordingListener::FEvent> Out;
    for (const auto& E : B.Listener.Events)
        Out.insert_or_assign(E.Code, E);
    return Out;
}

// Services everyone until B has received events of every one of these codes.
bool Receives(FRawPeer& Raw, FTestClient& A, FTestClient& B, std::initializer_list<int> Codes)
{
    return PumpUntil({&A, &B}, [&] {
        Raw.Pump([] { return true; }, 0ms);
        const auto Got = ByCode(B);
        return std::all_of(Codes.begin(), Codes.end(), [&](int Code) { return Got.contains(Code); });
    });
}

TEST_F(RealtimeServerGrowth, APacketOfExactlyTheMaximumSizeIsRelayedAndOneByteMoreIsRefused)
{
    const std::size_t Max = RealtimeServer::FServerSettings().MaxPacketSize;
    ASSERT_EQ(Max, 16384u);
    // A raise-event request whose event data is {byte 1: a text of n bytes} takes 20 + n bytes: kind and
    // operation (2), entry count (2), the event code entry (byte key 30, byte value: 4), then the event data
    // entry: byte key 31 (2), table tag and count (3), byte key 1 (2), text tag and length (5), the text.
    const auto Data = [](std::size_t PacketBytes) {
        Hashtable T;
        T.put(uint8_t(1), JString(std::string(PacketBytes - 20, 't')));
        return T;
    };
    const auto RaiseEvent = [&](std::size_t PacketBytes, uint8_t Code) {
        RealtimeWire::FMessage M;
        M.Code = Op::RaiseEvent;
        M.Params.put(Param::EventCode, Code);
        M.Params.put(Param::EventData, Data(PacketBytes));
        std::vector<uint8_t> Bytes;
        EXPECT_TRUE(RealtimeWire::Encode(M, Bytes));
        EXPECT_EQ(Bytes.size(), PacketBytes);
        return Bytes;
    };
    FRawPeer Raw(Server->GetPort());
    FTestClient A, B;
    StartRawRoom(Raw, A, B);
    if (HasFatalFailure())
        return;

    // The kit sends a packet of the server's maximum and refuses one byte more.
    EXPECT_TRUE(A->opRaiseEvent(true, Data(Max), 16));
    EXPECT_FALSE(A->opRaiseEvent(true, Data(Max + 1), 17));
    // The server relays a packet of its maximum and drops one byte more.
    Raw.SendBytes(RaiseEvent(Max, 18));
    Raw.SendBytes(RaiseEvent(Max + 1, 19));
    Raw.SendBytes(RaiseEvent(21, 99)); // after the others from the raw peer: the end
    ASSERT_TRUE(Receives(Raw, A, B, {16, 99}));
    const auto Got = ByCode(B);
    EXPECT_EQ(Got.size(), 3u);
    ASSERT_TRUE(Got.contains(18));
    EXPECT_EQ(Got.at(16).Sender, 2);
    EXPECT_TRUE(Got.at(16).Content == Object(Data(Max)));
    EXPECT_EQ(Got.at(18).Sender, 1);
    EXPECT_TRUE(Got.at(18).Content == Object(Data(Max)));
    EXPECT_EQ(Server->GetStats().OversizedDropped, 1u);
}

TEST_F(RealtimeServerGrowth, TablesNestedToTheLimitAreRelayedAndOneLevelMoreIsRefused)
{
    // The event data stands in the request's top-level table (level 0): a table there is at level 1, so
    // MaxNestingDepth tables nested one in the other reach the limit.
    constexpr int Limit = RealtimeWire::MaxNestingDepth;
    // Raise event 16 with the event data NestedTable(Tables), written by hand: kind and operation, two
    // entries, byte key 30 with byte 16, byte key 31 with a table.
    const auto RaiseEvent = [](int Tables) {
        std::vector<uint8_t> Bytes{1, Op::RaiseEvent, 2, 0, 1, Param::EventCode, 1, 16, 1, Param::EventData, 9};
        const std::vector<uint8_t> Data = NestedTableBytes(Tables);
        Bytes.insert(Bytes.end(), Data.begin(), Data.end());
        return Bytes;
    };
    FRawPeer Raw(Server->GetPort());
    FTestClient A, B;
    StartRawRoom(Raw, A, B);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(A->opRaiseEvent(true, NestedTable(Limit), 17));
    EXPECT_FALSE(A->opRaiseEvent(true, NestedTable(Limit + 1), 18));
    Raw.SendBytes(RaiseEvent(Limit + 1));
    Raw.SendBytes(RaiseEvent(Limit));
    ASSERT_TRUE(Receives(Raw, A, B, {16, 17}));
    const auto Got = ByCode(B);
    EXPECT_EQ(B.Listener.Events.size(), 2u);
    EXPECT_TRUE(Got.at(16).Content == Object(NestedTable(Limit)));
    EXPECT_EQ(Got.at(16).Sender, 1);
    EXPECT_TRUE(Got.at(17).Content == Object(NestedTable(Limit)));
    EXPECT_EQ(Server->GetStats().MalformedDropped, 1u) << "the request one level too deep";
}

// A property table {"k000": a text of n bytes} takes 16 + n bytes: entry count (2), the key (text tag, length,
// 4 bytes: 9), the value (text tag, length: 5) and the text.
Hashtable PropertyOfSize(std::size_t TableBytes)
{
    Hashtable T;
    T.put("k000", JString(std::string(TableBytes - 16, 'v')));
    return T;
}

TEST_F(RealtimeServerGrowth, RoomPropertiesAtTheirLimitsAreAcceptedAndOneMoreIsRefused)
{
    const RealtimeServer::FServerSettings Defaults;
    ASSERT_EQ(Defaults.MaxRoomPropertyKeys, 256u);
    ASSERT_EQ(Defaults.MaxRoomPropertyBytes, 8192u);
    // The limits hold for the room's whole table after a change. Keys: entries "kNNN" with 1-byte texts
    // (15 bytes each, 256 of them 3,842 bytes: within the byte limit).
    struct FStep
    {
        bool Create; // otherwise a change of the room's properties
        Hashtable Properties;
        int Expected;
    };
    const auto Create = [](Hashtable P, int Code) { return FStep{true, std::move(P), Code}; };
    const auto Set = [](Hashtable P, int Code) { return FStep{false, std::move(P), Code}; };
    constexpr int Ok = LB::ErrorCode::OK, Refused = LB::ErrorCode::INVALID_ARGUMENT;
    Hashtable SwapOne = Properties(256, 1, 1); // adds k256 and removes k000: 256 keys still
    SwapOne.put("k000", Object());
    const struct
    {
        const char* Name;
        std::vector<FStep> Steps;
        std::size_t KeysLeft;
        std::size_t LongestValue;
    } Cases[] = {
        {"created with 256 keys", {Create(Properties(0, 256, 1), Ok)}, 256, 1},
        {"created with 257 keys", {Create(Properties(0, 257, 1), Refused)}, 0, 0},
        {"created with 8,192 bytes", {Create(PropertyOfSize(8192), Ok)}, 1, 8176},
        {"created with 8,193 bytes", {Create(PropertyOfSize(8193), Refused)}, 0, 0},
        {"changed up to 256 keys and past them",
         {Create({}, Ok), Set(Properties(0, 255, 1), Ok), Set(Properties(255, 1, 1), Ok),
          Set(Properties(256, 1, 1), Refused), Set(Properties(0, 1, 1), Ok), Set(SwapOne, Ok)},
         256,
         1},
        {"changed up to 8,192 bytes and past them",
         {Create({}, Ok), Set(PropertyOfSize(8192), Ok), Set(PropertyOfSize(8193), Refused)},
         1,
         8176},
    };
    for (const auto& Case : Cases)
    {
        FRawPeer Raw(Server->GetPort());
        ASSERT_TRUE(Raw.WaitConnected());
        Raw.SendRequest(Op::Authenticate, Authentication(TestAppId, "3.2", "owner", ""));
        ASSERT_EQ(ResponseCode(Raw, Op::Authenticate), LB::ErrorCode::OK);
        for (const FStep& Step : Case.Steps)
        {
            Hashtable Request;
            Request.put(Param::RoomProps, Step.Properties);
            Raw.Received.clear();
            if (Step.Create)
            {
                Request.put(Param::MaxPlayers, int32_t(2));
                Raw.SendRequest(Op::CreateRoom, Request);
                EXPECT_EQ(ResponseCode(Raw, Op::CreateRoom), Step.Expected) << Case.Name;
                continue;
            }
            // An accepted change has no answer; the lobby statistics answer behind it tells it has passed.
            Raw.SendRequest(Op::SetRoomProperties, Request);
            Raw.SendRequest(Op::LobbyStats, Hashtable());
            ASSERT_EQ(ResponseCode(Raw, Op::LobbyStats), LB::ErrorCode::OK) << Case.Name;
            const auto Refusal = std::find_if(Raw.Received.begin(), Raw.Received.end(), [](const auto& M) {
                return M.Kind == RealtimeWire::EKind::Response && M.Code == Op::SetRoomProperties;
            });
            EXPECT_EQ(Refusal == Raw.Received.end() ? Ok : Refusal->ReturnCode, Step.Expected) << Case.Name;
        }
        // A joiner sees what was accepted.
        FTestClient Joiner;
        Connect(Joiner, "joiner");
        JoinOrCreate(Joiner);
        const Hashtable& Got = Joiner->getCurrentlyJoinedRoom().getCustomProperties();
        EXPECT_EQ(Got.getSize(), Case.KeysLeft) << Case.Name;
        std::size_t Longest = 0;
        for (const auto& E : Got)
            Longest = std::max(Longest, E.value.getIf<JString>() ? E.value.getIf<JString>()->length() : 0);
        EXPECT_EQ(Longest, Case.LongestValue) << Case.Name;
        EXPECT_TRUE(Raw.Disconnect());
    }
}

// Many players on one ENet host, speaking the packet format directly.
class FRawCrowd
{
public:
    FRawCrowd(uint16_t Port, std::size_t Count) : Peers(Count), Answers(Count)
    {
        RealtimeWire::InitializeEnet();
        Host = enet_host_create(nullptr, Count, RealtimeWire::ChannelCount, 0, 0);
        // Room for what the server sends all of them at once.
        enet_socket_set_option(Host->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
        enet_socket_set_option(Host->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
        ENetAddress Address;
        enet_address_set_host(&Address, "127.0.0.1");
        Address.port = Port;
        for (std::size_t I = 0; I < Count; ++I)
        {
            Peers[I] = enet_host_connect(Host, &Address, RealtimeWire::ChannelCount, 0);
            Peers[I]->data = reinterpret_cast<void*>(I);
        }
    }
    ~FRawCrowd() { enet_host_destroy(Host); }

    void Send(std::size_t I, uint8_t OpCode, Hashtable Params)
    {
        RealtimeWire::FMessage M;
        M.Code = OpCode;
        M.Params = std::move(Params);
        std::vector<uint8_t> Bytes;
        ASSERT_TRUE(RealtimeWire::Encode(M, Bytes));
        enet_peer_send(Peers[I], 0, enet_packet_create(Bytes.data(), Bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    }
    // Services the host; what arrives is kept as the return code of each peer's answers by operation.
    void Service()
    {
        ENetEvent Event;
        while (enet_host_service(Host, &Event, 0) > 0)
        {
            const auto I = reinterpret_cast<std::size_t>(Event.peer->data);
            if (Event.type == ENET_EVENT_TYPE_CONNECT)
                ++Connected;
            else if (Event.type == ENET_EVENT_TYPE_RECEIVE)
            {
                RealtimeWire::FMessage M;
                if (RealtimeWire::Decode(Event.packet->data, Event.packet->dataLength, M) ==
                        RealtimeWire::EDecodeError::None &&
                    M.Kind == RealtimeWire::EKind::Response)
                    Answers[I][M.Code] = M.ReturnCode;
                enet_packet_destroy(Event.packet);
            }
        }
    }
    // Services until peers From to To - 1 have had an answer to OpCode; true when all of them are OK.
    bool Answered(uint8_t OpCode, std::size_t From, std::size_t To)
    {
        const auto Deadline = std::chrono::steady_clock::now() + 20s;
        const auto Begin = Answers.begin() + From, End = Answers.begin() + To;
        while (std::chrono::steady_clock::now() < Deadline)
        {
            Service();
            if (std::all_of(Begin, End, [&](const auto& A) { return A.contains(OpCode); }))
                return std::all_of(Begin, End, [&](const auto& A) { return A.at(OpCode) == LB::ErrorCode::OK; });
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    ENetHost* Host = nullptr;
    std::vector<ENetPeer*> Peers;
    std::vector<std::map<uint8_t, int>> Answers;
    std::size_t Connected = 0;
};

// A user name of 256 bytes, the most the server takes.
std::string LongName(std::size_t N)
{
    std::string Name = "player " + std::to_string(N) + " ";
    Name.resize(RealtimeServer::FServerSettings().MaxUserNameBytes, 'n');
    return Name;
}

TEST_F(RealtimeServerGrowth, ARoomWhoseJoinAnswerWouldNotFitInAPacketTakesNoMorePlayers)
{
    const std::size_t Limit = RealtimeWire::ReceiveLimit(RealtimeServer::FServerSettings().MaxPacketSize);
    ASSERT_EQ(Limit, 65536u);
    // The answer to a join of a room named with L bytes and N players of 256-byte names takes 67 + L + 264 N
    // bytes: the response's kind, operation, return code and empty text (10) and entry count (2); room name
    // (byte key, text tag and length: 7, and L); actor number, master actor and maximum players (7 each);
    // the actor numbers (7 + 4 N); the names (7 + (4 + 256) N); empty properties (5); open and visible (4
    // each). With L = 261 the 247th player's answer takes 65,536 bytes: the 248th cannot join.
    const std::string RoomName(261, 'r');
    constexpr std::size_t Fitting = 247;
    FRawCrowd Crowd(Server->GetPort(), Fitting - 1);
    const auto Deadline = std::chrono::steady_clock::now() + 20s;
    while (Crowd.Connected < Fitting - 1 && std::chrono::steady_clock::now() < Deadline)
        Crowd.Service();
    ASSERT_EQ(Crowd.Connected, Fitting - 1);
    for (std::size_t I = 0; I < Fitting - 1; ++I)
        Crowd.Send(I, Op::Authenticate, Authentication(TestAppId, "3.2", LongName(I + 1), ""));
    ASSERT_TRUE(Crowd.Answered(Op::Authenticate, 0, Fitting - 1));
    Hashtable Create;
    Create.put(Param::RoomName, JString(RoomName));
    Crowd.Send(0, Op::CreateRoom, Create); // no player limit
    ASSERT_TRUE(Crowd.Answered(Op::CreateRoom, 0, 1));
    for (std::size_t I = 1; I < Fitting - 1; ++I)
        Crowd.Send(I, Op::JoinRandomRoom, Hashtable());
    ASSERT_TRUE(Crowd.Answered(Op::JoinRandomRoom, 1, Fitting - 1));

    FTestClient Last, TooMany;
    const auto Pump = [&](FTestClient& C, const std::function<bool()>& Done) {
        return PumpUntil(
            {&C}, [&] { return Crowd.Service(), Done(); }, 20s);
    };
    for (FTestClient* Each : {&Last, &TooMany})
    {
        ASSERT_TRUE((*Each)->connect(LB::AuthenticationValues(), LongName(0).c_str(), Server->GetEndpoint()));
        ASSERT_TRUE(Pump(*Each, [&] { return (*Each)->getState() == PS::JoinedLobby; }));
    }
    ASSERT_TRUE(Last->opJoinRandomRoom(Hashtable(), 0));
    ASSERT_TRUE(Pump(Last, [&] { return !Last.Listener.JoinRandomResults.empty(); }));
    EXPECT_EQ(Last.Listener.JoinRandomResults[0].Code, LB::ErrorCode::OK);
    EXPECT_EQ(Last->getCurrentlyJoinedRoom().getPlayerCount(), int(Fitting));
    EXPECT_EQ(Last->getCurrentlyJoinedRoom().getName().utf8(), RoomName);

    // The next player is told there is no room for it, and may make its own.
    ASSERT_TRUE(TooMany->opJoinRandomRoom(Hashtable(), 0));
    ASSERT_TRUE(Pump(TooMany, [&] { return !TooMany.Listener.JoinRandomResults.empty(); }));
    EXPECT_EQ(TooMany.Listener.JoinRandomResults[0].Code, LB::ErrorCode::NO_MATCH_FOUND);
    EXPECT_EQ(TooMany->getState(), PS::JoinedLobby);
    ASSERT_TRUE(TooMany->opCreateRoom(JString()));
    ASSERT_TRUE(Pump(TooMany, [&] { return TooMany->getState() == PS::Joined; }));
    EXPECT_EQ(TooMany->getLocalPlayer().getNumber(), 1);
    // Nobody in the large room heard of it.
    ASSERT_TRUE(Pump(Last, [&] { return Server->GetStats().Rooms == 2; }));
    EXPECT_TRUE(Last.Listener.Joined.empty());
    EXPECT_EQ(Last->getCurrentlyJoinedRoom().getPlayerCount(), int(Fitting));
    std::lock_guard Lock(LogMutex);
    EXPECT_EQ(RefusedJoins, 1u);
}

TEST_F(RealtimeServerGrowth, AnAnswerTooLargeForAPacketIsReplacedByAnError)
{
    // Five lobbies named with 15,000 bytes each: the statistics of every lobby take more than 75,000 bytes.
    FRawCrowd Crowd(Server->GetPort(), 5);
    const auto Deadline = std::chrono::steady_clock::now() + 20s;
    while (Crowd.Connected < 5 && std::chrono::steady_clock::now() < Deadline)
        Crowd.Service();
    ASSERT_EQ(Crowd.Connected, 5u);
    for (std::size_t I = 0; I < 5; ++I)
    {
        Crowd.Send(I, Op::Authenticate, Authentication(TestAppId, "3.2", "lobbyist", ""));
        Hashtable Lobby;
        Lobby.put(Param::LobbyName, JString(std::string(15000, char('a' + I))));
        Crowd.Send(I, Op::JoinLobby, Lobby);
    }
    ASSERT_TRUE(Crowd.Answered(Op::JoinLobby, 0, 5));
    FTestClient C;
    Connect(C, "carol");
    ASSERT_TRUE(C->opLobbyStats());
    ASSERT_TRUE(PumpUntil({&C}, [&] { return Crowd.Service(), !C.Listener.ServerErrors.empty(); }));
    EXPECT_EQ(C.Listener.ServerErrors, std::vector<int>{LB::ErrorCode::INTERNAL_SERVER_ERROR});
    EXPECT_TRUE(C.Listener.LobbyStatsResults.empty());
    // Statistics of the lobbies asked for by name still fit.
    ASSERT_TRUE(C->opLobbyStats({{"", 0}}));
    ASSERT_TRUE(PumpUntil({&C}, [&] { return Crowd.Service(), !C.Listener.LobbyStatsResults.empty(); }));
    EXPECT_EQ(C.Listener.LobbyStatsResults[0].size(), 1u);
    EXPECT_GE(Server->GetStats().SendsFailed, 1u);
}

// A text entry under a byte key, written by hand so that any bytes can be sent.
void PutText(std::vector<uint8_t>& Bytes, uint8_t Key, std::string_view Text)
{
    const auto Length = static_cast<uint32_t>(Text.size());
    Bytes.insert(Bytes.end(), {1, Key, 6, uint8_t(Length), uint8_t(Length >> 8), uint8_t(Length >> 16), 0});
    Bytes.insert(Bytes.end(), Text.begin(), Text.end());
}

// True when the line holds a byte or a character that a terminal acts on or that ends a line: C0 controls,
// DEL, C1 controls (as UTF-8 C2 80 to C2 9F), the line and paragraph separators (E2 80 A8, E2 80 A9), and
// the bytes of the texts below that are not UTF-8.
bool HasControl(std::string_view Line)
{
    for (std::size_t I = 0; I < Line.size(); ++I)
    {
        const auto B = static_cast<uint8_t>(Line[I]);
        const auto Next = I + 1 < Line.size() ? static_cast<uint8_t>(Line[I + 1]) : 0;
        const auto Third = I + 2 < Line.size() ? static_cast<uint8_t>(Line[I + 2]) : 0;
        if (B < 0x20 || B == 0x7F || B == 0xFF || B == 0xFE || B == 0xC0 ||
            (B == 0xC2 && Next >= 0x80 && Next <= 0x9F) ||
            (B == 0xE2 && Next == 0x80 && (Third == 0xA8 || Third == 0xA9)))
            return true;
    }
    return false;
}

// The log shows what clients send as quoted text: a hostile name can neither end a line (and so forge the next
// one) nor reach the terminal that shows the log as a control sequence.
TEST_F(RealtimeServerGrowth, ClientTextsAreLoggedQuotedWithTheirControlsEscaped)
{
    // Each text is a client's user name, application identifier and room name at once. Shown: how the log
    // writes it, worked out by hand; null for a text that is not UTF-8, which the server refuses unread.
    const struct
    {
        const char* Name;
        std::string Text;
        const char* Shown;
    } Cases[] = {
        {"terminal title (OSC)", "\x1b]0;owned\x07", R"("\x1b]0;owned\x07")"},
        {"clear screen (CSI)", "\x1b[2J\x1b[H", R"("\x1b[2J\x1b[H")"},
        {"colour", "\x1b[31mred", R"("\x1b[31mred")"},
        {"a forged log line (CR LF)", "bob\r\n2030-01-01T00:00:00Z connect peer 9",
         R"("bob\r\n2030-01-01T00:00:00Z connect peer 9")"},
        {"NUL", std::string("a\0b", 3), R"("a\x00b")"},
        {"DEL and tab", "a\x7f\tb", R"("a\x7f\tb")"},
        {"CSI as one C1 character",
         "\xc2\x9b"
         "2J",
         R"("\u009b2J")"},
        {"line separator",
         "a\xe2\x80\xa8"
         "b",
         R"("a\u2028b")"},
        {"quotes and backslash", R"(x" room="y\)", R"("x\" room=\"y\\")"},
        {"letters beyond ASCII",
         "Gr\xc3\xbc\xc3\x9f"
         "e \xf0\x9f\x91\xbb",
         "\"Gr\xc3\xbc\xc3\x9f"
         "e \xf0\x9f\x91\xbb\""},
        {"not UTF-8", "\xff\xfe", nullptr},
        {"an overlong NUL", "\xc0\x80", nullptr},
    };
    uint64_t Malformed = 0;
    for (const auto& Case : Cases)
    {
        FRawPeer Raw(Server->GetPort());
        ASSERT_TRUE(Raw.WaitConnected()) << Case.Name;
        std::vector<uint8_t> Auth{1, Op::Authenticate, 3, 0};
        PutText(Auth, Param::AppId, Case.Text);
        PutText(Auth, Param::AppVersion, "3.2");
        PutText(Auth, Param::UserName, Case.Text);
        Raw.SendBytes(Auth);
        std::vector<uint8_t> Create{1, Op::CreateRoom, 1, 0};
        PutText(Create, Param::RoomName, Case.Text);
        Raw.SendBytes(Create);
        if (Case.Shown)
        {
            ASSERT_TRUE(Raw.Pump([&] {
                return std::any_of(Raw.Received.begin(), Raw.Received.end(), [](const RealtimeWire::FMessage& M) {
                    return M.Kind == RealtimeWire::EKind::Response && M.Code == Op::CreateRoom;
                });
            })) << Case.Name;
        }
        else
        {
            Malformed += 2; // both requests
            ASSERT_TRUE(Raw.Pump([&] { return Server->GetStats().MalformedDropped >= Malformed; })) << Case.Name;
        }
        EXPECT_TRUE(Raw.Disconnect()) << Case.Name;
    }
    ASSERT_TRUE(PumpUntil(std::vector<FTestClient*>(), [&] { return Server->GetStats().PeersConnected == 0; }));
    Server->Stop();
    std::lock_guard Lock(LogMutex);

    for (const std::string& Line : Lines)
        EXPECT_FALSE(HasControl(Line)) << Line;
    const auto Logged = [&](const std::string& Part) {
        return std::count_if(Lines.begin(), Lines.end(),
                             [&](const std::string& L) { return L.find(Part) != std::string::npos; });
    };
    for (const auto& Case : Cases)
    {
        if (!Case.Shown)
            continue;
        const std::string Shown = Case.Shown;
        EXPECT_EQ(Logged(", " + Shown + ") for " + Shown + " \"3.2\""), 1) << Case.Name << ": authentication";
        EXPECT_EQ(Logged(", " + Shown + ") to room " + Shown + " as actor 1 (created)"), 1) << Case.Name;
        EXPECT_EQ(Logged("remove room " + Shown), 1) << Case.Name;
    }
    EXPECT_EQ(Logged(": text that is not UTF-8"), 4) << "both requests of the two texts that are not UTF-8";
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
    Connect(A, "alice");
    JoinOrCreate(A);
    const std::string Name(RealtimeServer::FServerSettings().MaxUserNameBytes, 'b');
    Connect(B, Name.c_str());
    // A game event goes on in the packet it came in; the server makes a packet for what it tells the room
    // itself. Here B's arrival, told to A: kind, code, count (4), actor number (byte key, int32: 7), user name
    // (byte key, text tag, length: 7, and 256 bytes), actor numbers (byte key, array tag, count: 7, and two
    // int32: 8): 289 bytes.
    {
        FFailingPackets Failing(289);
        JoinOrCreate(B);
        ASSERT_TRUE(PumpUntil({&A, &B}, [&] { return Server->GetStats().SendsFailed > 0; }));
    }
    EXPECT_EQ(B->getCurrentlyJoinedRoom().getPlayerCount(), 2) << "B's answer has its own packet";
    EXPECT_TRUE(A.Listener.Joined.empty()) << "the event without a packet is not sent";
    EXPECT_EQ(Server->GetStats().SendsFailed, 1u);
    {
        std::lock_guard Lock(LogMutex);
        ASSERT_EQ(AllocationLines.size(), 1u);
        EXPECT_NE(AllocationLines[0].find("289 bytes"), std::string::npos) << AllocationLines[0];
    }
    ExpectPairPlays(A, B);
    Hashtable Payload;
    Payload.put(uint8_t(1), JString(std::string(1000, 'p')));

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
