/*
 * Runs the asynchronous request node against a local HTTP server and checks which output pins
 * fire, in what order, and how long the node lives. RunNode creates a node, binds a recorder to
 * its outputs and activates it; the tests then advance frames until the recorder has counted the
 * expected completions. The lifetime tests hold objects that must survive in TKeptForTest and
 * watch the others through weak pointers across CollectGarbage.
 */
#include "RequestWebApiCallProxy.h"
#include "WebApiTestSupport.h"

namespace
{
// Records a node's outputs as "pin" texts with the parameter object it was given.
class UProxyOutputRecorder : public UObject
{
    UCLASS_BODY(UProxyOutputRecorder, UObject)

public:
    TArray<FString> Pins;
    UWebApi* LastApi = nullptr;                       // reflected
    URequestWebApiCallbackParam* LastParam = nullptr; // reflected
    int32 Completed = 0;
    int32 Successes = 0;

    void Watch(URequestWebApiCallProxy* Proxy)
    {
        Proxy->OnStart.AddDynamic(this, &UProxyOutputRecorder::Start);
        Proxy->OnProgress.AddDynamic(this, &UProxyOutputRecorder::Progress);
        Proxy->OnSuccess.AddDynamic(this, &UProxyOutputRecorder::Success);
        Proxy->OnFailure.AddDynamic(this, &UProxyOutputRecorder::Failure);
        Proxy->OnCompleted.AddDynamic(this, &UProxyOutputRecorder::Completed_);
    }
    // Consecutive progress reports are recorded as one, since their number depends on how the
    // transfer proceeds. The FString makes the comparison one of text, not of pointers.
    void Record(const char* Pin, UWebApi* Api, URequestWebApiCallbackParam* Param)
    {
        if (!(Pin == FString("progress") && !Pins.empty() && Pins.Last() == "progress"))
            Pins.Add(Pin);
        LastApi = Api;
        LastParam = Param;
    }
    void Start(UWebApi* A, URequestWebApiCallbackParam* P) { Record("start", A, P); }
    void Progress(UWebApi* A, URequestWebApiCallbackParam* P) { Record("progress", A, P); }
    void Success(UWebApi* A, URequestWebApiCallbackParam* P)
    {
        Record("success", A, P);
        ++Successes;
    }
    void Failure(UWebApi* A, URequestWebApiCallbackParam* P) { Record("failure", A, P); }
    void Completed_(UWebApi* A, URequestWebApiCallbackParam* P)
    {
        Record("completed", A, P);
        ++Completed;
    }
};
IMPLEMENT_CLASS(UProxyOutputRecorder);
void UProxyOutputRecorder::Register(TClassBuilder<UProxyOutputRecorder>& B)
{
    using C = UProxyOutputRecorder;
    // As reflected properties these two references keep their objects alive as long as the
    // recorder lives, so a test that expects them to be collected has to clear them first.
    B.Property<&C::LastApi>("LastApi")
        .Property<&C::LastParam>("LastParam")
        .Function<&C::Start>("Start", {"WebApi", "Param"})
        .Function<&C::Progress>("Progress", {"WebApi", "Param"})
        .Function<&C::Success>("Success", {"WebApi", "Param"})
        .Function<&C::Failure>("Failure", {"WebApi", "Param"})
        .Function<&C::Completed_>("Completed_", {"WebApi", "Param"});
}

// The node as the engine runs it: factory, output bindings, activation. Nothing keeps the node
// but what the plug-in itself does.
UProxyOutputRecorder* RunNode(UWebApi* Api, UWebApiRequestBody* Body, URequestWebApiCallProxy** OutProxy = nullptr,
                              UProxyOutputRecorder* Recorder = nullptr)
{
    URequestWebApiCallProxy* Proxy = URequestWebApiCallProxy::RequestWebApi(Api, Body);
    // A recorder passed in can collect the outputs of several nodes, its counts adding up over
    // them.
    if (!Recorder)
        Recorder = NewObject<UProxyOutputRecorder>();
    // The outputs must be bound before activation: a dummy request or a missing endpoint fires its
    // pins inside Activate, and a later binding would miss them.
    Recorder->Watch(Proxy);
    Proxy->Activate();
    if (OutProxy)
        *OutProxy = Proxy;
    return Recorder;
}

class WebApiCallProxy : public ::testing::Test
{
protected:
    UWebApi* MakeApi()
    {
        UWebApi* A = UWebApi::Create(nullptr, UWebApi::StaticClass());
        A->UrlElements = {Server.Url("/")};
        return A;
    }
    FWebApiTestWorld W;
    FLocalHttpServer Server;
};
} // namespace

TEST_F(WebApiCallProxy, MissingEndpointOrBodyFiresOnlyFailure)
{
    UProxyOutputRecorder* NoApi = RunNode(nullptr, NewObject<UWebApiRequestBodyUrlParam>());
    EXPECT_EQ(NoApi->Pins, Texts({"failure"}));
    EXPECT_EQ(NoApi->LastApi, nullptr);
    ASSERT_NE(NoApi->LastParam, nullptr);
    EXPECT_EQ(NoApi->LastParam->ResultParam.Response, nullptr);

    UWebApi* Api = MakeApi();
    UProxyOutputRecorder* NoBody = RunNode(Api, nullptr);
    EXPECT_EQ(NoBody->Pins, Texts({"failure"}));
    EXPECT_EQ(NoBody->LastApi, Api);
    // Without a body the node has left no binding behind on the endpoint.
    EXPECT_FALSE(Api->OnRequestStart.IsBound());
}

TEST_F(WebApiCallProxy, DummyRequestFiresEveryPinInsideActivate)
{
    UWebApi* Api = MakeApi();
    auto* Body = NewObject<UWebApiRequestBodyPost>();
    Body->IsDummyRequest = true;
    // No frame is advanced after this, so every pin checked below has fired before Activate
    // returned.
    UProxyOutputRecorder* R = RunNode(Api, Body);
    EXPECT_EQ(R->Pins, Texts({"start", "progress", "success", "completed"}));
    EXPECT_EQ(R->LastApi, Api);
    EXPECT_EQ(R->LastParam->StartParam.Request, Body);
    EXPECT_EQ(R->LastParam->ProgressParam.SentBytes, 0);
    ASSERT_NE(R->LastParam->ResultParam.Response, nullptr);
    EXPECT_EQ(R->LastParam->ResultParam.Response->ResponseCode, 200);
}

TEST_F(WebApiCallProxy, NodesStayBoundToTheirEndpoint)
{
    UWebApi* Api = MakeApi();
    auto* Body = NewObject<UWebApiRequestBodyUrlParam>();
    UProxyOutputRecorder* First = RunNode(Api, Body);
    // The first node's request is still in flight, so this one is refused. The second node is
    // bound to the same endpoint all the same and hears how that request goes on; only the start
    // event was over before it was bound.
    UProxyOutputRecorder* Second = RunNode(Api, NewObject<UWebApiRequestBodyPost>()); // busy: sends nothing
    ASSERT_TRUE(FramesUntil(W, [&] { return First->Completed == 1 && Second->Completed == 1; }));
    EXPECT_EQ(Server.Requests().size(), 1u);
    EXPECT_EQ(First->Pins, Texts({"start", "progress", "success", "completed"}));
    EXPECT_EQ(Second->Pins, Texts({"progress", "success", "completed"}));
    // Each node has its own parameter object, while the response in both is the same object.
    EXPECT_NE(First->LastParam, Second->LastParam);
    EXPECT_EQ(First->LastParam->ResultParam.Response, Second->LastParam->ResultParam.Response);
    EXPECT_EQ(First->LastParam->StartParam.Request, Body); // still the request reported at start

    // A later request of the endpoint fires the earlier nodes again.
    ASSERT_TRUE(Api->ProcessRequest(Body));
    ASSERT_TRUE(FramesUntil(W, [&] { return First->Completed == 2 && Second->Completed == 2; }));
    EXPECT_EQ(Second->Pins.Last(), "completed");
    // This time the second node was bound when the request started, so it has received the start
    // event and with it the request.
    EXPECT_EQ(Second->LastParam->StartParam.Request, Body);
}

TEST_F(WebApiCallProxy, CollectedNodesLapse)
{
    const TKeptForTest Api(MakeApi());
    const TKeptForTest Body(NewObject<UWebApiRequestBodyUrlParam>());
    Body->IsDummyRequest = true;
    const TKeptForTest R(NewObject<UProxyOutputRecorder>());
    URequestWebApiCallProxy* Proxy = nullptr;
    RunNode(Api, Body, &Proxy, R);
    // A weak pointer lets the test see the node go without keeping it alive.
    const TWeakObjectPtr<URequestWebApiCallProxy> Node(Proxy);

    // Finished and unreferenced: it fires again while it lives...
    EXPECT_TRUE(Api->ProcessRequest(Body));
    // One completion from the node's own run and one from the direct ProcessRequest call, which
    // still reaches the node.
    EXPECT_EQ(R->Completed, 2);
    // ...and never after it has been collected; its bindings leave the endpoint's lists.
    CollectGarbage();
    EXPECT_FALSE(Node.IsValid());
    EXPECT_EQ(Api->OnRequestCompleted.NumBindings(), 0);
    EXPECT_TRUE(Api->ProcessRequest(Body));
    EXPECT_EQ(R->Completed, 2);
    RunNode(Api, Body, nullptr, R);
    // Only the new node adds to the count: had the collected one still been bound, the total would
    // be 4.
    EXPECT_EQ(R->Completed, 3);
    EXPECT_EQ(Api->OnRequestCompleted.NumBindings(), 1);
}

TEST_F(WebApiCallProxy, NodeInFlightSurvivesCollectionAndEnds)
{
    const TKeptForTest R(NewObject<UProxyOutputRecorder>());
    UWebApi* Api = MakeApi(); // held by nothing but the node
    URequestWebApiCallProxy* Proxy = nullptr;
    RunNode(Api, NewObject<UWebApiRequestBodyUrlParam>(), &Proxy, R);
    const TWeakObjectPtr<URequestWebApiCallProxy> Node(Proxy);
    const TWeakObjectPtr<UWebApi> Endpoint(Api);
    // No frame has been advanced since the request started, so this collection happens while it is
    // in flight.
    CollectGarbage();
    ASSERT_TRUE(Node.IsValid());
    ASSERT_TRUE(Endpoint.IsValid());
    ASSERT_TRUE(FramesUntil(W, [&] { return R->Completed == 1; }));
    EXPECT_EQ(R->Pins, Texts({"start", "progress", "success", "completed"}));
    ASSERT_NE(R->LastParam->ResultParam.Response, nullptr);
    EXPECT_EQ(R->LastParam->ResultParam.Response->ResponseCode, 200);

    // Ended: node, endpoint, body and response are unreferenced now.
    const TWeakObjectPtr<UWebApiResponseBody> Response(R->LastParam->ResultParam.Response);
    R->LastParam = nullptr;
    R->LastApi = nullptr;
    CollectGarbage();
    EXPECT_FALSE(Node.IsValid());
    EXPECT_FALSE(Endpoint.IsValid());
    EXPECT_FALSE(Response.IsValid());
}

TEST_F(WebApiCallProxy, NodeWaitingOnABusyEndpointIsKeptUntilThatRequestEnds)
{
    const TKeptForTest Api(MakeApi());
    const TKeptForTest First(NewObject<UProxyOutputRecorder>());
    const TKeptForTest Second(NewObject<UProxyOutputRecorder>());
    RunNode(Api, NewObject<UWebApiRequestBodyUrlParam>(), nullptr, First);
    URequestWebApiCallProxy* Proxy = nullptr;
    RunNode(Api, NewObject<UWebApiRequestBodyPost>(), &Proxy, Second); // busy: sends nothing
    const TWeakObjectPtr<URequestWebApiCallProxy> Waiting(Proxy);
    CollectGarbage();
    // The waiting node started no request of its own; it is kept by the one it found in flight.
    ASSERT_TRUE(Waiting.IsValid());
    ASSERT_TRUE(FramesUntil(W, [&] { return Second->Completed == 1; }));
    EXPECT_EQ(Second->Pins, Texts({"progress", "success", "completed"}));
    CollectGarbage();
    EXPECT_FALSE(Waiting.IsValid());
}

TEST_F(WebApiCallProxy, EachRequestFiresOnlyTheNodesThatLive)
{
    // One node per request, a collection after each: every request fires its own node once,
    // not every node made before it.
    const TKeptForTest Api(MakeApi());
    const TKeptForTest R(NewObject<UProxyOutputRecorder>());
    for (int32 I = 1; I <= 30; ++I)
    {
        RunNode(Api, NewObject<UWebApiRequestBodyUrlParam>(), nullptr, R);
        ASSERT_TRUE(FramesUntil(W, [&] { return R->Completed == I; }));
        EXPECT_EQ(R->Successes, I);
        // The round's own node is still bound after its request has ended; the collection that
        // follows removes it and its binding.
        EXPECT_EQ(Api->OnRequestSuccess.NumBindings(), 1);
        CollectGarbage();
        EXPECT_EQ(Api->OnRequestSuccess.NumBindings(), 0);
    }
    EXPECT_EQ(Server.Requests().size(), 30u);
}

TEST_F(WebApiCallProxy, NodeWaitingOnADestroyedEndpointIsReleased)
{
    // The endpoint's request will never be reported: the node it kept is let go.
    const TKeptForTest R(NewObject<UProxyOutputRecorder>());
    UWebApi* Api = MakeApi();
    URequestWebApiCallProxy* Proxy = nullptr;
    RunNode(Api, NewObject<UWebApiRequestBodyUrlParam>(), &Proxy, R);
    const TWeakObjectPtr<URequestWebApiCallProxy> Node(Proxy);
    // The node still refers to the endpoint, so the endpoint has to be marked for destruction to
    // be collected while its request is in flight.
    Api->MarkPendingKill();
    CollectGarbage(); // frees the endpoint, which lets go of the node
    // Waits until the HTTP layer has finished with the request, so that a late completion would
    // have had its chance to reach the recorder.
    ASSERT_TRUE(FramesUntil(W, [] { return FHttpModule::Get().GetHttpManager().NumRequestsInFlight() == 0; }));
    // The node was still rooted by the endpoint when the first collection began, so it takes a
    // second one to free it.
    CollectGarbage();
    EXPECT_FALSE(Node.IsValid());
    // None of the ending pins has fired: neither success nor failure nor completed.
    EXPECT_EQ(R->Pins, Texts({"start", "progress"}));
}
