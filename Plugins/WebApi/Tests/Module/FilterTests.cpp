/*
 * Checks the filters that stand between a caller's request body and what an endpoint sends, and
 * between the answer and what its listeners get. The first tests call single filters through the
 * interface dispatch functions; the fixture's tests put them in an endpoint's filter lists, where
 * each filter works on the result of the one before, so order decides what is sent. A conversion
 * makes a new body and fills it only when the target class is the input's class or derives from
 * it. The last tests cover the property copying by name and filter entries whose actors go away
 * with their world.
 */
#include "PropertyFunctionLibrary.h"
#include "WebApiFilter.h"
#include "WebApiTestSupport.h"
#include <optional>

namespace
{
// The class is built on the first call and kept in a static, so later calls return the same
// pointer. No conversion target derives from it, which makes it the input for which all three
// request conversions give default bodies.
UClass* DerivedUrlParamClass()
{
    static UClass* C = TContentClass<UWebApiRequestBodyUrlParam>("BP_DerivedUrlParam");
    return C;
}

// A content filter that removes the request.
UClass* NullingFilterClass()
{
    // UObject is no filter by itself, so the interface has to be added. Without it an endpoint
    // would skip the entry and send the request, as it does for the world object in
    // JsonThenPostLosesTheParameters.
    static UClass* C =
        TContentClass<UObject>("BP_NullingFilter")
            .Implements(UWebApiRequestFilterInterface::StaticClass())
            .On("ExecuteRequestFilter", [](UObject*, UWebApiRequestBody*) -> UWebApiRequestBody* { return nullptr; });
    return C;
}

// A content class of the Post filter whose event adds a header, then sends the body on.
UClass* HeaderFilterClass()
{
    // Implements is not needed here because the parent is already a request filter; the event
    // takes the place of the parent's native conversion.
    static UClass* C = TContentClass<UWebApiConvToPostFilter>("BP_HeaderFilter")
                           .On("ExecuteRequestFilter", [](UWebApiConvToPostFilter*, UWebApiRequestBody* R) {
                               R->SetRequestHeader("X-Filtered", "1");
                               return R;
                           });
    return C;
}

// An actor that is a request filter: it marks what it filtered with a header.
UClass* ActorFilterClass()
{
    static UClass* C = TContentClass<AActor>("BP_ActorFilter")
                           .Implements(UWebApiRequestFilterInterface::StaticClass())
                           .On("ExecuteRequestFilter", [](AActor*, UWebApiRequestBody* R) {
                               R->SetRequestHeader("X-Actor", "1");
                               return R;
                           });
    return C;
}

// Class must be UWebApiRequestBodyUrlParam or derive from it, since the cast result is used
// unchecked. All three values differ from the defaults, so a copied body can be told from a fresh
// one.
UWebApiRequestBodyUrlParam* Filled(UClass* Class)
{
    auto* Body = Cast<UWebApiRequestBodyUrlParam>(NewObject<UObject>(nullptr, Class));
    Body->SetRequestParam("p", "1");
    Body->SetRequestHeader("h", "2");
    Body->IsDummyRequest = true;
    return Body;
}

// A null body or one of another kind gives false: P is tested first, and Body is only read after
// that.
bool HoldsCopy(UWebApiRequestBody* Body)
{
    auto* P = Cast<UWebApiRequestBodyUrlParam>(Body);
    return P && P->GetRequestParam("p") == "1" && Body->GetRequestHeader("h") == "2" && Body->IsDummyRequest;
}

// Not the opposite of HoldsCopy: a body with the parameters but without the header fails both, so
// a partial copy is caught whichever result a row expects.
bool HoldsDefaults(UWebApiRequestBody* Body)
{
    auto* P = Cast<UWebApiRequestBodyUrlParam>(Body);
    return P && P->RequestParams.Num() == 0 && Body->RequestHeaders.Num() == 0 && !Body->IsDummyRequest;
}
} // namespace

TEST(WebApiFilter, RequestConversionsCopyOnlyIntoDerivedClasses)
{
    FWebApiTestWorld W;
    UObject* Json = UWebApiConvToJsonFilter::GetConvToJsonFilter();
    UObject* Post = UWebApiConvToPostFilter::GetConvToPostFilter();
    UObject* OAuth = UWebApiConvToOAuthFilter::GetConvToOAuthFilter();
    EXPECT_EQ(Json, UWebApiConvToJsonFilter::GetConvToJsonFilter());
    EXPECT_TRUE(Json->HasAnyFlags(RF_ClassDefaultObject));

    struct FRow
    {
        UClass* Input;
        bool bToJson, bToPost, bToOAuth;
    };
    // Each row is an input class and whether its values reach the Json, Post and OAuth targets. A
    // Post body fills a new OAuth body, but an OAuth body converted to Post gives an empty one, as
    // copying goes only from base to derived.
    const FRow Rows[] = {
        {UWebApiRequestBodyUrlParam::StaticClass(), true, true, true},
        {UWebApiRequestBodyJson::StaticClass(), true, false, false},
        {UWebApiRequestBodyPost::StaticClass(), false, true, true},
        {UWebApiRequestBodyOAuth::StaticClass(), false, false, true},
        {DerivedUrlParamClass(), false, false, false},
    };
    for (const FRow& R : Rows)
    {
        const std::tuple<UObject*, UClass*, bool> Filters[] = {
            {Json, UWebApiRequestBodyJson::StaticClass(), R.bToJson},
            {Post, UWebApiRequestBodyPost::StaticClass(), R.bToPost},
            {OAuth, UWebApiRequestBodyOAuth::StaticClass(), R.bToOAuth}};
        for (const auto& [Filter, Target, bCopied] : Filters)
        {
            // A fresh input for each pair, so that nothing a filter does to it can reach the next
            // pair.
            UWebApiRequestBodyUrlParam* In = Filled(R.Input);
            UWebApiRequestBody* Out = IWebApiRequestFilterInterface::DispatchExecuteRequestFilter(Filter, In);
            ASSERT_NE(Out, nullptr);
            // Holds even where input and target class are equal: Post to Post still gives a second
            // object.
            EXPECT_NE(Out, In);
            // The exact class is compared, as a cast to a base class would also accept a derived
            // body.
            EXPECT_EQ(Out->GetClass(), Target);
            EXPECT_TRUE(bCopied ? HoldsCopy(Out) : HoldsDefaults(Out))
                << R.Input->GetName() << " to " << Target->GetName();
            EXPECT_TRUE(HoldsCopy(In)); // the given body is never changed
        }
    }
    EXPECT_EQ(IWebApiRequestFilterInterface::DispatchExecuteRequestFilter(Json, nullptr), nullptr);
    EXPECT_EQ(IWebApiRequestFilterInterface::DispatchExecuteRequestFilter(
                  UWebApiDummyRequestFilter::GetDummyRequestFilter(), nullptr),
              nullptr);
    // An object without the interface gives null.
    EXPECT_EQ(IWebApiRequestFilterInterface::DispatchExecuteRequestFilter(
                  W.World(), Filled(UWebApiRequestBodyPost::StaticClass())),
              nullptr);
}

TEST(WebApiFilter, ResponseConversions)
{
    FWebApiTestWorld W;
    // The string body is the base of the other two, so it fills both targets. Json and Token are
    // siblings and fill only their own class.
    const std::tuple<UClass*, bool, bool> Rows[] = {{UWebApiResponseBodyString::StaticClass(), true, true},
                                                    {UWebApiResponseBodyJson::StaticClass(), true, false},
                                                    {UWebApiResponseBodyToken::StaticClass(), false, true}};
    for (const auto& [Input, bToJson, bToToken] : Rows)
    {
        const std::tuple<UObject*, UClass*, bool> Filters[] = {
            {UWebApiConvToJsonFilter::GetConvToJsonFilter(), UWebApiResponseBodyJson::StaticClass(), bToJson},
            {UWebApiConvToOAuthFilter::GetConvToOAuthFilter(), UWebApiResponseBodyToken::StaticClass(), bToToken}};
        for (const auto& [Filter, Target, bCopied] : Filters)
        {
            auto* In = Cast<UWebApiResponseBodyString>(UWebApiResponseBody::Create(Input));
            // 201 and "text" differ from the 0 and empty text of a new body, which are expected
            // where nothing is copied.
            In->ResponseCode = 201;
            In->ResponseContent = "text";
            auto* Out = Cast<UWebApiResponseBodyString>(
                IWebApiResponseFilterInterface::DispatchExecuteResponseFilter(Filter, In));
            ASSERT_NE(Out, nullptr);
            EXPECT_EQ(Out->GetClass(), Target);
            EXPECT_EQ(Out->ResponseCode, bCopied ? 201 : 0);
            EXPECT_EQ(Out->ResponseContent, bCopied ? "text" : "");
        }
    }
    // A binary body is handed back as the same object. That differs from the mismatched pairs
    // above, such as Token to Json, which give a new default body.
    auto* Binary = UWebApiResponseBody::Create(UWebApiResponseBodyBinary::StaticClass());
    EXPECT_EQ(IWebApiResponseFilterInterface::DispatchExecuteResponseFilter(
                  UWebApiConvToJsonFilter::GetConvToJsonFilter(), Binary),
              Binary);
    EXPECT_EQ(CollectRequestBodyPropertyNames(UWebApiRequestBodyOAuth::StaticClass()),
              Texts({"RequestParams", "RequestHeaders", "IsDummyRequest"}));
    EXPECT_EQ(CollectResponseBodyPropertyNames(UWebApiResponseBodyJson::StaticClass()),
              Texts({"ResponseContent", "ResponseCode"}));
    // A request class is not a response body, so the response collector finds no names for it.
    EXPECT_TRUE(CollectResponseBodyPropertyNames(UWebApiRequestBodyPost::StaticClass()).empty());
}

class WebApiFilterChain : public ::testing::Test
{
protected:
    // Each call binds a new recorder and overwrites Recorder, so after a second call the events
    // seen are those of the newest endpoint only.
    UWebApi* MakeApi(std::initializer_list<UObject*> Filters)
    {
        UWebApi* A = UWebApi::Create(nullptr, UWebApi::StaticClass());
        A->UrlElements = {Server.Url("/chain")};
        A->RequestFilters = Filters;
        Recorder = UWebApiEventRecorder::BindTo(A);
        return A;
    }
    // IsDummyRequest keeps its default here, unlike in Filled, so a test can see which body the
    // dummy filter marked.
    UWebApiRequestBodyUrlParam* Params()
    {
        auto* B = NewObject<UWebApiRequestBodyUrlParam>();
        B->SetRequestParam("p", "1");
        B->SetRequestHeader("h", "2");
        return B;
    }

    FWebApiTestWorld W;
    FLocalHttpServer Server;
    UWebApiEventRecorder* Recorder = nullptr;
};

TEST_F(WebApiFilterChain, ConversionThenDummyMarksOnlyTheNewBody)
{
    UWebApi* Api =
        MakeApi({UWebApiConvToPostFilter::GetConvToPostFilter(), UWebApiDummyRequestFilter::GetDummyRequestFilter()});
    UWebApiRequestBodyUrlParam* Body = Params();
    ASSERT_TRUE(Api->ProcessRequest(Body));
    ASSERT_EQ(Recorder->Started.Num(), 1);
    // Started holds the body as it left the last filter, not the one given to ProcessRequest.
    auto* Sent = Cast<UWebApiRequestBodyPost>(Recorder->Started[0]);
    ASSERT_NE(Sent, nullptr);
    EXPECT_TRUE(Sent->IsDummyRequest);
    EXPECT_EQ(Sent->GetRequestParam("p"), "1");
    EXPECT_EQ(Sent->GetRequestHeader("h"), "2");
    // The dummy filter marks the object it receives, which by then is the Post copy; the caller's
    // body stays unmarked.
    EXPECT_FALSE(Body->IsDummyRequest);
    // The events run "start", "progress 0 0", "success 200", "completed", so index 2 is the
    // outcome. No frames are run before this check: a dummy request finishes inside
    // ProcessRequest.
    EXPECT_EQ(Recorder->Events[2], "success 200");
}

TEST_F(WebApiFilterChain, DummyThenConversionMarksBoth)
{
    UWebApi* Api =
        MakeApi({UWebApiDummyRequestFilter::GetDummyRequestFilter(), UWebApiConvToPostFilter::GetConvToPostFilter()});
    UWebApiRequestBodyUrlParam* Body = Params();
    ASSERT_TRUE(Api->ProcessRequest(Body));
    // With the order reversed the mark lands on the caller's own body first, and the conversion
    // then copies it along with the other values.
    EXPECT_TRUE(Body->IsDummyRequest);
    EXPECT_TRUE(Recorder->Started[0]->IsDummyRequest);
    EXPECT_NE(Recorder->Started[0], Body);
}

TEST_F(WebApiFilterChain, JsonThenPostLosesTheParameters)
{
    // The Json body takes the values, but Post does not derive from Json, so the second conversion
    // starts from an empty body. The null entry and the world, which has no filter interface, are
    // skipped and do not end the request.
    UWebApi* Api = MakeApi({UWebApiConvToJsonFilter::GetConvToJsonFilter(), nullptr, W.World(),
                            UWebApiConvToPostFilter::GetConvToPostFilter()});
    ASSERT_TRUE(Api->ProcessRequest(Params()));
    // Without the dummy filter the request goes to the local server, so frames must run until it
    // completes before the server's record is read.
    ASSERT_TRUE(FramesUntil(W, [&] { return Recorder->Completions == 1; }));
    const FRecordedRequest Got = Server.Last();
    EXPECT_EQ(Got.Method, "POST");
    EXPECT_EQ(Got.Body, "");
    EXPECT_EQ(Got.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_FALSE(Got.HasHeader("h"));
}

TEST_F(WebApiFilterChain, ContentFiltersRunAndMayRemoveTheRequest)
{
    UWebApi* Api = MakeApi({NewObject<UObject>(nullptr, HeaderFilterClass())});
    UWebApiRequestBodyUrlParam* Body = Params();
    ASSERT_TRUE(Api->ProcessRequest(Body));
    EXPECT_EQ(Recorder->Started[0], Body); // content's event replaced the native conversion
    EXPECT_EQ(Body->GetRequestHeader("X-Filtered"), "1");
    ASSERT_TRUE(FramesUntil(W, [&] { return Recorder->Completions == 1; }));
    EXPECT_EQ(Server.Last().Header("X-Filtered"), "1");

    UWebApi* Nulling = MakeApi({NewObject<UObject>(nullptr, NullingFilterClass())});
    // A filter that returns null stops the request before it starts, unlike an entry that is no
    // filter. Recorder now belongs to this endpoint, so the empty event list below is about this
    // call.
    EXPECT_FALSE(Nulling->ProcessRequest(Params()));
    EXPECT_TRUE(Recorder->Events.empty());
    EXPECT_FALSE(Nulling->IsProcessingRequest());
}

TEST_F(WebApiFilterChain, ResponseFilterTurnsTextIntoJson)
{
    UWebApi* Api = MakeApi({});
    // The server answers with the text after /text/. It is percent-encoded because braces, quotes
    // and spaces cannot stand in a URL as they are.
    Api->UrlElements = {Server.Url("/text/%7B%22k%22%3A%201%7D")};
    Api->ResponseFilters = {nullptr, UWebApiConvToJsonFilter::GetConvToJsonFilter()};
    ASSERT_TRUE(Api->ProcessRequest(Params()));
    ASSERT_TRUE(FramesUntil(W, [&] { return Recorder->Completions == 1; }));
    auto* Json = Cast<UWebApiResponseBodyJson>(Recorder->LastResponse);
    ASSERT_NE(Json, nullptr);
    EXPECT_EQ(Json->ResponseCode, 200);
    FJsonAccessor A;
    bool bOk = false;
    Json->GetJsonAccessor(A, bOk);
    int32 K = 0;
    // The field is read only when the accessor was obtained, as && stops at a false bOk.
    EXPECT_TRUE(bOk && UJsonFunctionLibrary::TryGetIntField(A, "k", K));
    EXPECT_EQ(K, 1);

    // The Json filter is still in the list but gives binary bodies back unchanged. The recorder
    // counts on over both requests, hence 2 below.
    Api->ResponseClass = UWebApiResponseBodyBinary::StaticClass();
    ASSERT_TRUE(Api->ProcessRequest(Params()));
    ASSERT_TRUE(FramesUntil(W, [&] { return Recorder->Completions == 2; }));
    EXPECT_EQ(Recorder->LastResponse->GetClass(), UWebApiResponseBodyBinary::StaticClass());
}

TEST(WebApiProperty, CopiesByNameIntoTheSameOrADerivedClass)
{
    FWebApiTestWorld W;
    auto* Base = NewObject<UWebApiRequestBodyUrlParam>();
    Base->SetRequestParam("p", "1");
    Base->IsDummyRequest = true;
    auto* Derived = NewObject<UWebApiRequestBodyOAuth>();
    // Names match without regard to case, as "requestparams" shows, and a name that neither class
    // has copies nothing.
    UPropertyFunctionLibrary::CopyObjectProperties(Base, Derived,
                                                   Texts({"requestparams", "IsDummyRequest", "NoSuchProperty"}));
    EXPECT_EQ(Derived->GetRequestParam("p"), "1");
    EXPECT_TRUE(Derived->IsDummyRequest);

    // The copy is a value: changing the source later leaves the destination alone.
    Base->SetRequestParam("p", "changed");
    EXPECT_EQ(Derived->GetRequestParam("p"), "1");

    auto* Other = NewObject<UWebApiRequestBodyUrlParam>();
    Derived->SetRequestHeader("h", "x");
    UPropertyFunctionLibrary::CopyAllObjectProperties(Derived, Other); // derived to base: nothing
    EXPECT_EQ(Other->RequestParams.Num(), 0);
    UPropertyFunctionLibrary::CopyAllObjectProperties(Base, Other);
    EXPECT_EQ(Other->GetRequestParam("p"), "changed");
    EXPECT_TRUE(Other->IsDummyRequest);
    // Copying an object onto itself, from null or to null changes nothing: Other still holds
    // "changed" afterwards.
    UPropertyFunctionLibrary::CopyAllObjectProperties(Other, Other);
    UPropertyFunctionLibrary::CopyAllObjectProperties(nullptr, Other);
    UPropertyFunctionLibrary::CopyObjectProperties(Other, nullptr, Texts({"RequestParams"}));
    EXPECT_EQ(Other->GetRequestParam("p"), "changed");
}

TEST(WebApiFilterLifetime, ActorFilterOfAnEndedWorldReadsNull)
{
    // Held in an optional so that the world can be ended in the middle of the test.
    std::optional<FTestWorld> First(std::in_place);
    AActor* Live = First->World()->SpawnActor<AActor>(ActorFilterClass());
    AActor* Destroyed = First->World()->SpawnActor<AActor>(ActorFilterClass());
    // Endpoint and recorder outlive the first world; the second world's end collects them.
    std::optional<TKeptForTest<UWebApi>> Api(std::in_place, UWebApi::Create(nullptr, UWebApi::StaticClass()));
    UWebApi* Endpoint = Api->Get();
    // The destroyed actor comes first, so skipping it must not keep the live one from running. The
    // dummy filter at the end lets each request succeed without a server.
    Endpoint->RequestFilters = {Destroyed, Live, UWebApiDummyRequestFilter::GetDummyRequestFilter()};
    std::optional<TKeptForTest<UWebApiEventRecorder>> R(std::in_place, UWebApiEventRecorder::BindTo(Endpoint));
    UWebApiEventRecorder* Recorder = R->Get();
    // Sends one request and returns the mark left by an actor filter, or empty text if none ran.
    // The actor filter and the dummy filter both pass on the body they get, so the header can be
    // read from Body, which is kept alive until then.
    auto Send = [&] {
        const TKeptForTest Body(NewObject<UWebApiRequestBodyUrlParam>());
        Recorder->Events.Empty();
        EXPECT_TRUE(Endpoint->ProcessRequest(Body));
        EXPECT_EQ(Recorder->Events, Texts({"start", "progress 0 0", "success 200", "completed"}));
        return Body->GetRequestHeader("X-Actor");
    };

    // A destroyed actor is skipped at once; the live one filters.
    Destroyed->Destroy();
    EXPECT_EQ(Send(), "1");

    // The world ends and its actors are collected: their entries read null and are skipped.
    First.reset();
    // Dead entries become null in place and the list keeps its length, so the order of the
    // remaining filters holds. The assert also guards the indexing below.
    ASSERT_EQ(Endpoint->RequestFilters.Num(), 3);
    EXPECT_EQ(Endpoint->RequestFilters[0], nullptr);
    EXPECT_EQ(Endpoint->RequestFilters[1], nullptr);
    const FTestWorld Second;
    EXPECT_EQ(Send(), "");
    // Second is declared after these holders and so would be destroyed before them. Releasing them
    // here lets the end of that world collect the endpoint and the recorder.
    R.reset();
    Api.reset();
}
