// A long run of requests leaves the process's memory where it was.
#include "AllocationCount.h"
#include "GarbageCollection.h"
#include "JsonFunctionLibrary.h"
#include "RequestWebApiCallProxy.h"
#include "WebApiFilter.h"
#include "WebApiTestSupport.h"

TEST(WebApiLongRun, TwentyThousandRequestsLeaveMemoryFlat)
{
    FWebApiTestWorld W;
    FLocalHttpServer Server(FLocalHttpServer::EMode::LongRun);
    const TKeptForTest Api(UWebApi::Create(nullptr, UWebApi::StaticClass()));
    Api->UrlElements = {Server.Url("/text/%7B%22n%22%3A7%7D")}; // {"n":7}
    Api->RequestFilters = {UWebApiConvToPostFilter::GetConvToPostFilter()};
    Api->ResponseFilters = {UWebApiConvToJsonFilter::GetConvToJsonFilter()};
    const TKeptForTest R(UWebApiEventRecorder::BindTo(Api));

    // One request as content makes it: a body with a parameter, sent through the latent node,
    // its answer read as JSON. Every twentieth goes to the server; the others are dummy requests,
    // which make the same objects without the network.
    int32 Read = 0;
    const auto Request = [&](int32 I) {
        auto* Body =
            Cast<UWebApiRequestBodyUrlParam>(UWebApiRequestBody::Create(UWebApiRequestBodyUrlParam::StaticClass()));
        Body->SetIntegerRequestParam("i", I);
        Body->IsDummyRequest = I % 20 != 0;
        URequestWebApiCallProxy::RequestWebApi(Api, Body)->Activate();
        ASSERT_TRUE(FramesUntil(W, [&] { return R->Completions > 0; }));
        FJsonAccessor Json;
        bool bParsed = false;
        if (auto* Response = Cast<UWebApiResponseBodyJson>(R->LastResponse))
            Response->GetJsonAccessor(Json, bParsed);
        int32 N = 0;
        Read += bParsed && UJsonFunctionLibrary::TryGetIntField(Json, "n", N) && N == 7;
        R->Events.Empty();
        R->Started.Empty();
        R->LastResponse = nullptr;
        R->Completions = 0;
    };
    const auto Requests = [&](int32 From, int32 Count) {
        for (int32 I = From; I < From + Count; ++I)
        {
            Request(I);
            if (I % 100 == 99)
                CollectGarbage();
        }
        ASSERT_TRUE(Server.WaitUntilAnswered());
        CollectGarbage();
    };

    Requests(0, 200); // tables and caches grow to what one batch needs
    const int32 Live = GUObjectArray::NumLive();
    const long long Held = AllocationCount::Held();
    const FAllocatedBytesSince Memory;
    constexpr int32 Count = 20000;
    Requests(200, Count);
    EXPECT_EQ(Read, (200 + Count) / 20); // the answers were real
    EXPECT_EQ(GUObjectArray::NumLive(), Live);
    // What C++ code holds, counted exactly: at most 4 KiB more in all (a fifth of a byte a request).
    if (AllocationCount::bCounting)
    {
        EXPECT_LT(AllocationCount::Held() - Held, 4 * 1024);
    }
    // Everything from the allocator, libcurl's too: under ASan its count is exact, 16 KiB at most;
    // glibc counts the chunks its per-thread caches keep for reuse as in use (up to about 240 KiB
    // for each of the two threads at work here), so there the bound is 512 KiB: under 27 bytes a
    // request.
    EXPECT_LT(Memory.Growth(), AllocationCount::bCounting ? 512 * 1024 : 16 * 1024);
}
