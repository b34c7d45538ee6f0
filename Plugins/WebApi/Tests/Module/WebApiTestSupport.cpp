/*
 * Turns the five events of an endpoint into a text log that tests compare with expected lists.
 * BindTo attaches one handler to each event; a handler first updates the recorder's state and then
 * calls the test's hook, if one is set. Hooks may therefore start, cancel or destroy requests and
 * endpoints and still find the current event in the log.
 */
#include "WebApiTestSupport.h"

IMPLEMENT_CLASS(UWebApiEventRecorder);

void UWebApiEventRecorder::Register(TClassBuilder<UWebApiEventRecorder>& B)
{
    using C = UWebApiEventRecorder;
    // As registered properties, these two keep the bodies and the response alive through a
    // collection until a test clears them.
    B.Property<&C::Started>("Started")
        .Property<&C::LastResponse>("LastResponse")
        .Function<&C::HandleStart>("HandleStart", {"Api", "Request"})
        .Function<&C::HandleProgress>("HandleProgress", {"Api", "SentBytes", "ReceivedBytes"})
        .Function<&C::HandleSuccess>("HandleSuccess", {"Api", "Response"})
        .Function<&C::HandleFailure>("HandleFailure", {"Api", "Response"})
        .Function<&C::HandleCompleted>("HandleCompleted", {"Api", "Response"});
}

UWebApiEventRecorder* UWebApiEventRecorder::BindTo(UWebApi* Api)
{
    // Nothing roots the recorder here; a test that collects garbage wraps the result in
    // TKeptForTest.
    auto* R = NewObject<UWebApiEventRecorder>();
    Api->OnRequestStart.AddDynamic(R, &UWebApiEventRecorder::HandleStart);
    Api->OnRequestProgress.AddDynamic(R, &UWebApiEventRecorder::HandleProgress);
    Api->OnRequestSuccess.AddDynamic(R, &UWebApiEventRecorder::HandleSuccess);
    Api->OnRequestFailure.AddDynamic(R, &UWebApiEventRecorder::HandleFailure);
    Api->OnRequestCompleted.AddDynamic(R, &UWebApiEventRecorder::HandleCompleted);
    return R;
}

TArray<FString> UWebApiEventRecorder::MainEvents() const
{
    TArray<FString> Out;
    for (const FString& E : Events)
        if (!(E == "progress"))
            Out.Add(E);
    return Out;
}

namespace
{
FString CodeOf(UWebApiResponseBody* Response)
{
    return Response ? FString::FromInt(Response->ResponseCode) : FString("null");
}
} // namespace

void UWebApiEventRecorder::HandleStart(UWebApi* Api, UWebApiRequestBody* Request)
{
    Events.Add("start");
    Started.Add(Request);
    bFirstProgress = true;
    if (OnStartHook)
        OnStartHook(Api);
}

void UWebApiEventRecorder::HandleProgress(UWebApi* Api, int32 SentBytes, int32 ReceivedBytes)
{
    // The flag is cleared before the hook runs, because a request started from the hook sets it
    // again in HandleStart.
    const bool bFirst = bFirstProgress;
    bFirstProgress = false;
    if (!bFirst)
    {
        Events.Add("progress");
        return;
    }
    Events.Add(FString::Printf("progress %d %d", SentBytes, ReceivedBytes));
    if (OnFirstProgressHook)
        OnFirstProgressHook(Api);
}

void UWebApiEventRecorder::HandleSuccess(UWebApi* Api, UWebApiResponseBody* Response)
{
    Events.Add("success " + CodeOf(Response));
    LastResponse = Response;
    if (OnSuccessHook)
        OnSuccessHook(Api);
}

void UWebApiEventRecorder::HandleFailure(UWebApi* Api, UWebApiResponseBody* Response)
{
    Events.Add("failure " + CodeOf(Response));
    LastResponse = Response;
    if (OnFailureHook)
        OnFailureHook(Api);
}

void UWebApiEventRecorder::HandleCompleted(UWebApi* Api, UWebApiResponseBody* Response)
{
    Events.Add("completed");
    LastResponse = Response;
    // Counted before the hook, which thus sees a total that includes this completion.
    ++Completions;
    if (OnCompletedHook)
        OnCompletedHook(Api);
}
