#include "WebApiTestSupport.h"

IMPLEMENT_CLASS(UWebApiEventRecorder);

void UWebApiEventRecorder::Register(TClassBuilder<UWebApiEventRecorder>& B)
{
    using C = UWebApiEventRecorder;
    B.Function<&C::HandleStart>("HandleStart", {"Api", "Request"})
        .Function<&C::HandleProgress>("HandleProgress", {"Api", "SentBytes", "ReceivedBytes"})
        .Function<&C::HandleSuccess>("HandleSuccess", {"Api", "Response"})
        .Function<&C::HandleFailure>("HandleFailure", {"Api", "Response"})
        .Function<&C::HandleCompleted>("HandleCompleted", {"Api", "Response"});
}

UWebApiEventRecorder* UWebApiEventRecorder::BindTo(UWebApi* Api)
{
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

FWebApiTestWorld::~FWebApiTestWorld()
{
    const int32 Live = GUObjectArray::NumLive();
    TArray<UObject*> Ours;
    for (int32 Index = 0, Seen = 0; Seen < Live && Index < (1 << 24); ++Index)
    {
        UObject* Object = GUObjectArray::Resolve(Index, GUObjectArray::SerialOf(Index));
        if (!Object)
            continue;
        ++Seen;
        const FString Package = Object->GetClass()->GetNativeClass()->GetPackageName();
        const bool bOurs =
            Package == "/Script/WebApi" || Package == "/Script/WebApiTests" || Object->GetClass()->IsContentClass();
        if (bOurs && !Object->HasAnyFlags(RF_ClassDefaultObject))
            Ours.Add(Object);
    }
    for (UObject* Object : Ours)
        GUObjectArray::Destroy(Object);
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

void UWebApiEventRecorder::HandleProgress(UWebApi*, int32 SentBytes, int32 ReceivedBytes)
{
    if (bFirstProgress)
        Events.Add(FString::Printf("progress %d %d", SentBytes, ReceivedBytes));
    else
        Events.Add("progress");
    bFirstProgress = false;
}

void UWebApiEventRecorder::HandleSuccess(UWebApi* Api, UWebApiResponseBody* Response)
{
    Events.Add("success " + CodeOf(Response));
    LastResponse = Response;
    if (OnSuccessHook)
        OnSuccessHook(Api);
}

void UWebApiEventRecorder::HandleFailure(UWebApi*, UWebApiResponseBody* Response)
{
    Events.Add("failure " + CodeOf(Response));
    LastResponse = Response;
}

void UWebApiEventRecorder::HandleCompleted(UWebApi* Api, UWebApiResponseBody* Response)
{
    Events.Add("completed");
    LastResponse = Response;
    ++Completions;
    if (OnCompletedHook)
        OnCompletedHook(Api);
}
