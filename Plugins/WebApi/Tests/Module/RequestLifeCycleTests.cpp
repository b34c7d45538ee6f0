/*
 * Drives UWebApi endpoints through whole requests, mostly against a local HTTP server, and checks
 * the events they broadcast, what the server received and which objects stay alive. A typical test
 * binds a UWebApiEventRecorder, calls ProcessRequest and runs frames until the recorder has
 * counted enough completions. That count keeps growing for the life of a recorder, so tests that
 * reuse one wait for 1, 2, 3 in turn. The event log is usually emptied between requests, so that a
 * comparison covers one request only. Some cases end inside ProcessRequest itself and are checked
 * without running a frame.
 */
#include "WebApiFilter.h"
#include "GarbageCollection.h"
#include "WebApiTestSupport.h"

namespace
{
// Shared by all endpoints of the class below, so a test sets it to zero before it counts.
int32 GPreProcessCalls = 0;

UClass* CountingApiClass()
{
    // A static local is initialised once, so later calls return the same class instead of building
    // a second one under this name.
    static UClass* C =
        TContentClass<UWebApi>("BP_CountingApi").On("OnPreProcessRequest", [](UWebApi*) { ++GPreProcessCalls; });
    return C;
}

// A native body that sends bytes, with the verb it is given.
class UTestBinaryBody : public UWebApiRequestBody
{
    UCLASS_BODY(UTestBinaryBody, UWebApiRequestBody)

public:
    EWebApiRequestType Type = EWebApiRequestType::Put;
    EWebApiRequestType GetRequestType() const override { return Type; }
    bool BuildRequestBodyAsBinary(TArray<uint8>& Out) const override
    {
        // The zero in the middle and 0xfe, which never occurs in valid UTF-8, would not survive
        // handling as a C string or as text.
        Out = {'a', 0, 0xfe};
        return true;
    }
};
IMPLEMENT_CLASS(UTestBinaryBody);
void UTestBinaryBody::Register(TClassBuilder<UTestBinaryBody>&) {}

// GoogleTest makes a new fixture for each test, so the server starts with no recorded requests and
// its counts cover one test.
class WebApiRequest : public ::testing::Test
{
protected:
    // The endpoint gets one URL element, the full address. The result is a bare pointer: a test
    // that collects garbage and still needs the endpoint has to hold it in TKeptForTest.
    UWebApi* MakeApi(const std::string& Path)
    {
        UWebApi* A = UWebApi::Create(nullptr, UWebApi::StaticClass());
        A->UrlElements = {Server.Url(Path)};
        return A;
    }
    bool WaitForCompletions(UWebApiEventRecorder* R, int32 N)
    {
        // The comparison is with the recorder's running total, so a completion that already
        // happened inside ProcessRequest counts too. A false result means the frames ran out
        // first.
        return FramesUntil(W, [&] { return R->Completions >= N; });
    }

    // Members are destroyed in reverse order: the server goes first, then the world.
    FWebApiTestWorld W;
    FLocalHttpServer Server;
};
} // namespace

TEST_F(WebApiRequest, BodiesBecomeVerbsUrlsAndContent)
{
    struct FRow
    {
        UClass* Class;
        // Kept as a list of pairs because order matters: the expected strings hold the parameters
        // in the order in which they are set.
        std::initializer_list<std::pair<const char*, const char*>> Params;
        const char* Method;
        // Path and query as the server received them, still percent-encoded.
        const char* Target;
        const char* Body;
        const char* ContentType; // "" for none
    };
    // In a query a space becomes %20, not a plus sign. In a form body the & inside a value becomes
    // %26, so it can't be taken for a separator, and é becomes its two UTF-8 bytes, %C3%A9.
    // Without parameters the URL gets no question mark, and the form body is empty but still has
    // its content type.
    const FRow Rows[] = {
        {UWebApiRequestBodyUrlParam::StaticClass(),
         {{"q", "a b"}, {"n", "1"}},
         "GET",
         "/part1part2?q=a%20b&n=1",
         "",
         ""},
        {UWebApiRequestBodyUrlParam::StaticClass(), {}, "GET", "/part1part2", "", ""},
        {UWebApiRequestBodyPost::StaticClass(),
         {{"k", "x&y"}, {"t", "café"}},
         "POST",
         "/part1part2",
         "k=x%26y&t=caf%C3%A9",
         "application/x-www-form-urlencoded"},
        {UWebApiRequestBodyPost::StaticClass(), {}, "POST", "/part1part2", "", "application/x-www-form-urlencoded"},
        {UWebApiRequestBodyJson::StaticClass(),
         {{"a", "1"}, {"b", "2"}},
         "POST",
         "/part1part2",
         "{\r\n\t\"a\": \"1\",\r\n\t\"b\": \"2\"\r\n}",
         "application/json"},
    };
    UWebApi* Api = UWebApi::Create(nullptr, UWebApi::StaticClass());
    // The elements are joined without a separator and the empty one adds nothing: "/part1", "" and
    // "part2" give /part1part2.
    Api->UrlElements = {Server.Url("/part1"), "", "part2"};
    UWebApiEventRecorder* R = UWebApiEventRecorder::BindTo(Api);
    int32 Sent = 0;
    for (const FRow& Row : Rows)
    {
        // Relies on the form and JSON bodies deriving from the URL parameter body; this lets one
        // loop fill all the rows.
        auto* Body = Cast<UWebApiRequestBodyUrlParam>(UWebApiRequestBody::Create(Row.Class));
        for (const auto& [K, V] : Row.Params)
            Body->SetRequestParam(K, V);
        Body->SetRequestHeader("X-Custom", "yes");
        ASSERT_TRUE(Api->ProcessRequest(Body));
        // Waiting here also keeps the loop valid, since an endpoint that is still busy would
        // refuse the next row.
        ASSERT_TRUE(WaitForCompletions(R, ++Sent));
        const FRecordedRequest Got = Server.Last();
        EXPECT_EQ(Got.Method, Row.Method) << Row.Target;
        EXPECT_EQ(Got.Target, Row.Target);
        EXPECT_EQ(Got.Body, Row.Body);
        EXPECT_EQ(Got.Header("Content-Type"), Row.ContentType) << Row.Target;
        EXPECT_EQ(Got.Header("X-Custom"), "yes");
        // The log is not emptied in this loop, so only its last entry is compared.
        EXPECT_EQ(R->MainEvents().Last(), "completed");
    }
}

TEST_F(WebApiRequest, NativeBodiesMaySendBytesWithOtherVerbs)
{
    UWebApi* Api = MakeApi("/put");
    UWebApiEventRecorder* R = UWebApiEventRecorder::BindTo(Api);
    const std::pair<EWebApiRequestType, const char*> Rows[] = {
        {EWebApiRequestType::Put, "PUT"}, {EWebApiRequestType::Post, "POST"}, {EWebApiRequestType::Invalid, "POST"}};
    int32 Sent = 0;
    for (const auto& [Type, Method] : Rows)
    {
        // The rows reuse one endpoint but get a new body each, with the verb set before the
        // request is processed.
        auto* Body = NewObject<UTestBinaryBody>();
        Body->Type = Type;
        ASSERT_TRUE(Api->ProcessRequest(Body));
        ASSERT_TRUE(WaitForCompletions(R, ++Sent));
        EXPECT_EQ(Server.Last().Method, Method); // without a verb, content is posted
        // The explicit length is needed: without it the string would end at the embedded zero and
        // hold only "a".
        EXPECT_EQ(Server.Last().Body, std::string("a\0\xfe", 3));
        // The body sets no content type, and none is made up for it.
        EXPECT_FALSE(Server.Last().HasHeader("Content-Type"));
    }
}

TEST_F(WebApiRequest, AnswersBecomeSuccessOrFailure)
{
    UWebApi* Api = MakeApi("/text/hello%20there");
    UWebApiEventRecorder* R = UWebApiEventRecorder::BindTo(Api);
    ASSERT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
    // The answer is handled in a later frame, so the endpoint is still busy when ProcessRequest
    // returns.
    EXPECT_TRUE(Api->IsProcessingRequest());
    ASSERT_TRUE(WaitForCompletions(R, 1));
    EXPECT_EQ(R->MainEvents(), Texts({"start", "progress 0 0", "success 200", "completed"}));
    // ResponseClass has not been set, so this also shows that text is the default kind of
    // response.
    auto* Text = Cast<UWebApiResponseBodyString>(R->LastResponse);
    ASSERT_NE(Text, nullptr);
    EXPECT_EQ(Text->ResponseContent, "hello there");
    EXPECT_FALSE(Api->IsProcessingRequest());

    Api->UrlElements = {Server.Url("/status/404")};
    // Events starts afresh but Completions does not, hence the wait for 2 below.
    R->Events.Empty();
    ASSERT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
    ASSERT_TRUE(WaitForCompletions(R, 2));
    EXPECT_EQ(R->MainEvents(), Texts({"start", "progress 0 0", "failure 404", "completed"}));
    EXPECT_EQ(Cast<UWebApiResponseBodyString>(R->LastResponse)->ResponseContent, "status 404");

    // A code that the endpoint lists counts as success.
    Api->SuccessResponseCodes = {200, 404};
    R->Events.Empty();
    ASSERT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
    ASSERT_TRUE(WaitForCompletions(R, 3));
    // Index 2 follows "start" and the first progress entry.
    EXPECT_EQ(R->MainEvents()[2], "success 404");

    Api->UrlElements = {Server.Url("/bytes")};
    // The response class is read per request, so the change applies to the next one. The code 200
    // is still listed as a success.
    Api->ResponseClass = UWebApiResponseBodyBinary::StaticClass();
    ASSERT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
    ASSERT_TRUE(WaitForCompletions(R, 4));
    auto* Binary = Cast<UWebApiResponseBodyBinary>(R->LastResponse);
    ASSERT_NE(Binary, nullptr);
    EXPECT_EQ(Binary->ResponseCode, 200);
    EXPECT_EQ(Binary->ResponseContent, (TArray<uint8>{0, 1, 2, 255}));
}

// Three requests that never get an HTTP status: a refused connection, a scheme that is not
// supported and a missing URL. Each reports code 0 through the failure event, while ProcessRequest
// still returns true, so its result says that the request was accepted and not that it worked.
TEST_F(WebApiRequest, TransportFailuresReportCodeZero)
{
    const FRefusingLoopbackPort Refusing;
    UWebApi* Api = UWebApi::Create(nullptr, UWebApi::StaticClass());
    Api->UrlElements = {Refusing.Url()};
    UWebApiEventRecorder* R = UWebApiEventRecorder::BindTo(Api);
    ASSERT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
    ASSERT_TRUE(WaitForCompletions(R, 1));
    EXPECT_EQ(R->MainEvents(), Texts({"start", "progress 0 0", "failure 0", "completed"}));

    // Only HTTP and HTTPS are spoken.
    Api->UrlElements = {"file:///etc/hostname"};
    R->Events.Empty();
    ASSERT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
    ASSERT_TRUE(WaitForCompletions(R, 2));
    EXPECT_EQ(R->MainEvents(), Texts({"start", "progress 0 0", "failure 0", "completed"}));

    // No URL at all: the HTTP layer fails the request while it starts; the events still
    // come in order, all inside the call, and the endpoint is idle afterwards.
    Api->UrlElements.Empty();
    R->Events.Empty();
    EXPECT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
    // The full log is compared, with no frame run since the call, so a late or extra event can't
    // be hidden.
    EXPECT_EQ(R->Events, Texts({"start", "progress 0 0", "failure 0", "completed"}));
    EXPECT_FALSE(Api->IsProcessingRequest());
    // A second call is accepted, which a request left over from the first would have prevented.
    EXPECT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
}

TEST_F(WebApiRequest, FailedTransfersKeepTheStatusThatArrived)
{
    // The status line came, then the body broke off: the failure carries that status.
    UWebApi* Api = MakeApi("/cut/503");
    UWebApiEventRecorder* R = UWebApiEventRecorder::BindTo(Api);
    ASSERT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
    ASSERT_TRUE(WaitForCompletions(R, 1));
    EXPECT_EQ(R->MainEvents(), Texts({"start", "progress 0 0", "failure 503", "completed"}));
    // A response object is handed over even so, which lets handlers read the code, but its text is
    // empty.
    EXPECT_EQ(Cast<UWebApiResponseBodyString>(R->LastResponse)->ResponseContent, "");

    // Even when 503 counts as success: the transport failed.
    Api->SuccessResponseCodes = {503};
    R->Events.Empty();
    ASSERT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
    ASSERT_TRUE(WaitForCompletions(R, 2));
    EXPECT_EQ(R->MainEvents(), Texts({"start", "progress 0 0", "failure 503", "completed"}));
}

TEST_F(WebApiRequest, RedirectsAreReportedNotFollowed)
{
    const char* Targets[] = {"/redirect/file%3A%2F%2F%2Fetc%2Fhostname", "/redirect/%2Ftext%2Fthere"};
    UWebApi* Api = MakeApi("/");
    UWebApiEventRecorder* R = UWebApiEventRecorder::BindTo(Api);
    int32 Sent = 0;
    for (const char* Target : Targets)
    {
        Api->UrlElements = {Server.Url(Target)};
        R->Events.Empty();
        ASSERT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
        ASSERT_TRUE(WaitForCompletions(R, ++Sent));
        // 302 is not among the success codes, so the redirect itself is the failure, and its own
        // body is the content.
        EXPECT_EQ(R->MainEvents(), Texts({"start", "progress 0 0", "failure 302", "completed"})) << Target;
        EXPECT_EQ(Cast<UWebApiResponseBodyString>(R->LastResponse)->ResponseContent, "moved");
    }
    // Two sent and two received: following the second redirect would have added a third.
    EXPECT_EQ(Server.Requests().size(), 2u);
}

TEST_F(WebApiRequest, SilentServerTimesOutAndFreesTheEndpoint)
{
    // Connected, never answered: the activity timeout ends it, not the connection timeout far
    // beyond it.
    constexpr float Activity = 1.f, Connection = 20.f;
    // The limits are shared by the HTTP layer, so they are set for this scope only, connection
    // first and activity second.
    const FScopedHttpBounds Bounds(Connection, Activity);
    const FSilentLoopbackServer Silent;
    UWebApi* Api = UWebApi::Create(nullptr, UWebApi::StaticClass());
    Api->UrlElements = {Silent.Url()};
    UWebApiEventRecorder* R = UWebApiEventRecorder::BindTo(Api);
    const auto Started = std::chrono::steady_clock::now();
    ASSERT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
    ASSERT_TRUE(WaitForCompletions(R, 1));
    const std::chrono::duration<double> Waited = std::chrono::steady_clock::now() - Started;
    EXPECT_GE(Waited.count(), Activity); // ended by the timeout, not by the server
    // The limit is 3.5 seconds, far below the 20 of the connection timeout, so the two can't be
    // confused.
    EXPECT_LT(Waited.count(), Activity + 2.5);
    EXPECT_EQ(R->MainEvents(), Texts({"start", "progress 0 0", "failure 0", "completed"}));
    EXPECT_FALSE(Api->IsProcessingRequest());

    // Idle again: the next request runs.
    Api->UrlElements = {Server.Url("/")};
    R->Events.Empty();
    ASSERT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
    ASSERT_TRUE(WaitForCompletions(R, 2));
    EXPECT_EQ(R->MainEvents(), Texts({"start", "progress 0 0", "success 200", "completed"}));
}

TEST_F(WebApiRequest, ConnectionThatNeverCompletesTimesOut)
{
    // The activity timeout starts only once connected, so the connection timeout ends this.
    // (libcurl measures it on a time it caches, so the wait is checked against a lower mark.)
    const FScopedHttpBounds Bounds(0.4f, 0.1f);
    const FFullLoopbackPort Full;
    UWebApi* Api = UWebApi::Create(nullptr, UWebApi::StaticClass());
    Api->UrlElements = {Full.Url()};
    UWebApiEventRecorder* R = UWebApiEventRecorder::BindTo(Api);
    const auto Started = std::chrono::steady_clock::now();
    ASSERT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
    ASSERT_TRUE(WaitForCompletions(R, 1));
    const std::chrono::duration<double> Waited = std::chrono::steady_clock::now() - Started;
    EXPECT_GE(Waited.count(), 0.3); // past the activity timeout
    EXPECT_EQ(R->MainEvents(), Texts({"start", "progress 0 0", "failure 0", "completed"}));
    EXPECT_FALSE(Api->IsProcessingRequest());
}

TEST_F(WebApiRequest, BusyEndpointRefusesWithOnlyThePreProcessEvent)
{
    auto* Api = Cast<UWebApi>(UWebApi::Create(nullptr, CountingApiClass()));
    Api->UrlElements = {Server.Url("/")};
    UWebApiEventRecorder* R = UWebApiEventRecorder::BindTo(Api);
    // The counter is global and may hold calls from an earlier run of this test.
    GPreProcessCalls = 0;
    ASSERT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
    const int32 EventsAfterFirst = R->Events.Num();
    // A POST, unlike the first request, so that the verb checked at the end tells which of the two
    // went out.
    EXPECT_FALSE(Api->ProcessRequest(NewObject<UWebApiRequestBodyPost>()));
    // The pre-process event runs before the busy check, so the refused call counts as well: 1 + 1
    // = 2. Nothing else is broadcast for it.
    EXPECT_EQ(GPreProcessCalls, 2);
    EXPECT_EQ(R->Events.Num(), EventsAfterFirst);
    EXPECT_TRUE(Api->IsProcessingRequest());
    ASSERT_TRUE(WaitForCompletions(R, 1));
    EXPECT_EQ(Server.Requests().size(), 1u);
    EXPECT_EQ(Server.Last().Method, "GET");
}

TEST_F(WebApiRequest, DummyRequestCompletesInsideTheCall)
{
    UWebApi* Api = MakeApi("/");
    UWebApiEventRecorder* R = UWebApiEventRecorder::BindTo(Api);
    auto* Body = NewObject<UWebApiRequestBodyPost>();
    Body->IsDummyRequest = true;
    EXPECT_TRUE(Api->ProcessRequest(Body));
    EXPECT_EQ(R->Events, Texts({"start", "progress 0 0", "success 200", "completed"}));
    EXPECT_EQ(Cast<UWebApiResponseBodyString>(R->LastResponse)->ResponseContent, "");
    EXPECT_FALSE(Api->IsProcessingRequest());
    // The body is prepared as for a real request, headers included; only the sending is left out.
    EXPECT_EQ(Body->GetRequestHeader("Content-Type"), "application/x-www-form-urlencoded");

    // With no code listed, even the 200 of a dummy request is a failure.
    Api->SuccessResponseCodes.Empty();
    R->Events.Empty();
    EXPECT_TRUE(Api->ProcessRequest(Body));
    EXPECT_EQ(R->Events[2], "failure 200");
    // Gives a request sent by mistake the time to reach the server before its list is checked.
    W.Frames(3);
    EXPECT_TRUE(Server.Requests().empty());
}

TEST_F(WebApiRequest, HandlersMayStartTheNextRequest)
{
    UWebApi* Api = MakeApi("/");
    UWebApiEventRecorder* R = UWebApiEventRecorder::BindTo(Api);
    bool bNextStarted = false;
    R->OnSuccessHook = [&](UWebApi* A) {
        // Limits the hook to the first success. The nested request succeeds only after the first
        // has completed, when the count is already 1; without the check each success would start
        // another request.
        if (R->Completions == 0)
        {
            // The endpoint is released before the success event is broadcast, which is why a
            // handler can start a request here.
            EXPECT_FALSE(A->IsProcessingRequest());
            bNextStarted = A->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>());
        }
    };
    ASSERT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
    ASSERT_TRUE(WaitForCompletions(R, 2));
    EXPECT_TRUE(bNextStarted);
    // The nested start and progress come between the first request's success and its completion,
    // because ProcessRequest runs inside the success handler. The first "completed" belongs to the
    // first request, although the second is already running.
    EXPECT_EQ(R->MainEvents(), Texts({"start", "progress 0 0", "success 200", "start", "progress 0 0", "completed",
                                      "success 200", "completed"}));
    EXPECT_EQ(Server.Requests().size(), 2u);
}

TEST_F(WebApiRequest, CancelEndsTheRequestAtOnce)
{
    UWebApi* Api = MakeApi("/");
    UWebApiEventRecorder* R = UWebApiEventRecorder::BindTo(Api);
    // With nothing in flight, cancelling broadcasts no event.
    Api->CancelRequest();
    EXPECT_TRUE(R->Events.empty());

    ASSERT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
    Api->CancelRequest();
    EXPECT_FALSE(Api->IsProcessingRequest());
    EXPECT_EQ(R->Events, Texts({"start", "progress 0 0", "failure 0", "completed"}));
    // If the cancelled transfer still reported back, these frames would let it raise the count to
    // 2.
    W.Frames(5);
    EXPECT_EQ(R->Completions, 1);

    // A handler may cancel from inside the start event.
    R->Events.Empty();
    R->OnStartHook = [](UWebApi* A) { A->CancelRequest(); };
    EXPECT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
    EXPECT_FALSE(Api->IsProcessingRequest());
    // No frame has run since the call, so the second completion came from inside it.
    EXPECT_EQ(R->Completions, 2);
}

TEST_F(WebApiRequest, EndpointGoneBeforeTheAnswerIsLeftAlone)
{
    // Unreferenced, or marked for destruction: collected while its request is in flight, and the
    // completion that arrives later is dropped.
    for (const bool bMarked : {false, true})
    {
        // The recorder must outlive the collection; otherwise a count of zero would prove nothing.
        const TKeptForTest R(NewObject<UWebApiEventRecorder>());
        UWebApi* Api = MakeApi("/");
        R->OnCompletedHook = [](UWebApi*) { ADD_FAILURE() << "a collected endpoint reported"; };
        Api->OnRequestCompleted.AddDynamic(R.Get(), &UWebApiEventRecorder::HandleCompleted);
        // A weak pointer shows whether the endpoint is gone without keeping it alive.
        const TWeakObjectPtr<UWebApi> Endpoint(Api);
        ASSERT_TRUE(Api->ProcessRequest(NewObject<UWebApiRequestBodyUrlParam>()));
        if (bMarked)
            Api->MarkPendingKill();
        CollectGarbage();
        EXPECT_FALSE(Endpoint.IsValid()) << bMarked;
        // The transfer outlives its endpoint, so the zero count below means something only once
        // nothing is in flight.
        EXPECT_TRUE(FramesUntil(W, [] { return FHttpModule::Get().GetHttpManager().NumRequestsInFlight() == 0; }));
        EXPECT_EQ(R->Completions, 0);
    }
}

TEST_F(WebApiRequest, EndpointDestroyedInsideItsOwnEvent)
{
    // The handler marks the endpoint for destruction; the running call finishes, the events
    // after it are skipped, and the next collection frees the endpoint.
    struct FCase
    {
        const char* Event; // the event whose handler destroys the endpoint
        bool bDummy;
        std::initializer_list<const char*> Expected;
    };
    const FCase Cases[] = {
        {"start", false, {"start"}},
        {"progress", false, {"start", "progress 0 0"}},
        {"success", false, {"start", "progress 0 0", "success 200"}},
        {"start", true, {"start"}},
        {"progress", true, {"start", "progress 0 0"}},
        {"success", true, {"start", "progress 0 0", "success 200"}},
        {"completed", true, {"start", "progress 0 0", "success 200", "completed"}},
    };
    for (const FCase& C : Cases)
    {
        UWebApi* Api = MakeApi("/");
        const TKeptForTest R(UWebApiEventRecorder::BindTo(Api));
        const auto Destroy = [](UWebApi* A) { A->MarkPendingKill(); };
        // Made an FString so that the comparisons below are of text, not of pointers.
        const FString Event = C.Event;
        if (Event == "start")
            R->OnStartHook = Destroy;
        else if (Event == "progress")
            R->OnFirstProgressHook = Destroy;
        else if (Event == "success")
            R->OnSuccessHook = Destroy;
        else
            R->OnCompletedHook = Destroy;
        auto* Body = NewObject<UWebApiRequestBodyUrlParam>();
        Body->IsDummyRequest = C.bDummy;
        const TWeakObjectPtr<UWebApi> Endpoint(Api);
        // The call returns true even when a handler has marked the endpoint in the middle of it.
        EXPECT_TRUE(Api->ProcessRequest(Body)) << C.Event;
        // A dummy request puts nothing in flight, so this wait ends at once for those cases.
        const bool bDone =
            FramesUntil(W, [] { return FHttpModule::Get().GetHttpManager().NumRequestsInFlight() == 0; });
        EXPECT_TRUE(bDone);
        // Two more frames, to catch an event that comes after the transfer has ended.
        W.Frames(2);
        EXPECT_EQ(R->MainEvents(), Texts(C.Expected)) << C.Event << (C.bDummy ? " dummy" : "");
        CollectGarbage();
        EXPECT_FALSE(Endpoint.IsValid());
        R->Events.Empty();
    }
}

TEST_F(WebApiRequest, FinishedRequestsLeaveNothingBehind)
{
    // A body, its converted body, the response and its converted response: none of them is
    // kept once the request has ended and nothing references them.
    const TKeptForTest Api(MakeApi("/text/%7B%7D"));
    Api->RequestFilters = {UWebApiConvToPostFilter::GetConvToPostFilter()};
    Api->ResponseFilters = {UWebApiConvToJsonFilter::GetConvToJsonFilter()};
    const TKeptForTest R(UWebApiEventRecorder::BindTo(Api));
    int32 LiveAfterFirst = 0;
    // Five rounds, so that an object left behind by each request would show as a growing count.
    for (int32 I = 1; I <= 5; ++I)
    {
        auto* Body = NewObject<UWebApiRequestBodyUrlParam>();
        Body->SetRequestParam("a", "b");
        ASSERT_TRUE(Api->ProcessRequest(Body));
        ASSERT_TRUE(WaitForCompletions(R, I));
        ASSERT_EQ(R->Started.Num(), 1);
        ASSERT_TRUE(Cast<UWebApiRequestBodyPost>(R->Started[0]) != nullptr);
        ASSERT_TRUE(Cast<UWebApiResponseBodyJson>(R->LastResponse) != nullptr);
        const TWeakObjectPtr<UWebApiRequestBody> Given(Body), Sent(R->Started[0]);
        const TWeakObjectPtr<UWebApiResponseBody> Reported(R->LastResponse);
        // The recorder registers these two as properties, so they would keep the objects alive.
        // They are cleared after the weak pointers are taken and before the collection.
        R->Started.Empty();
        R->LastResponse = nullptr;
        CollectGarbage();
        EXPECT_FALSE(Given.IsValid());
        EXPECT_FALSE(Sent.IsValid());
        EXPECT_FALSE(Reported.IsValid());
        // The baseline is taken after the first round, so that objects created once and then kept
        // are part of it.
        if (I == 1)
            LiveAfterFirst = GUObjectArray::NumLive();
        EXPECT_EQ(GUObjectArray::NumLive(), LiveAfterFirst); // the text response before its conversion too
    }
}
