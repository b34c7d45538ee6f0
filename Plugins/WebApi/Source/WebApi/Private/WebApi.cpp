#include "WebApi.h"
#include "HttpModule.h"
#include "WebApiFilter.h"
#include <algorithm>
#include <limits>

DEFINE_LOG_CATEGORY_STATIC(LogWebApi, Log, All);

IMPLEMENT_CLASS(UWebApi);

namespace
{
// Runs Body through the filters that implement Interface, in order; null entries are skipped.
// A filter marked for destruction reads as null, as it will once it has been collected.
template<typename TBody, typename FDispatch>
TBody* ApplyFilters(const TArray<UObject*>& Filters, UClass* Interface, TBody* Body, FDispatch Dispatch,
                    const char* NullText)
{
    for (UObject* Filter : Filters)
    {
        if (!IsValid(Filter))
            UE_LOG(LogWebApi, Warning, "%s", NullText);
        else if (Filter->GetClass()->ImplementsInterface(Interface))
            Body = Dispatch(Filter, Body);
    }
    return Body;
}
} // namespace

void UWebApi::Register(TClassBuilder<UWebApi>& B)
{
    constexpr EPropertyFlags Editable = CPF_EditAnywhere | CPF_BlueprintReadWrite;
    constexpr EPropertyFlags Assignable = CPF_BlueprintAssignable;
    B.Property<&UWebApi::UrlElements>("UrlElements", Editable)
        .Property<&UWebApi::SuccessResponseCodes>("SuccessResponseCodes", Editable)
        .Property<&UWebApi::ResponseClass>("ResponseClass", Editable)
        .Property<&UWebApi::RequestFilters>("RequestFilters", Editable)
        .Property<&UWebApi::ResponseFilters>("ResponseFilters", Editable)
        .Property<&UWebApi::OnRequestStart>("OnRequestStart", Assignable)
        .Property<&UWebApi::OnRequestProgress>("OnRequestProgress", Assignable)
        .Property<&UWebApi::OnRequestSuccess>("OnRequestSuccess", Assignable)
        .Property<&UWebApi::OnRequestFailure>("OnRequestFailure", Assignable)
        .Property<&UWebApi::OnRequestCompleted>("OnRequestCompleted", Assignable)
        .Function<&UWebApi::Create>("Create", {"WorldContext", "ApiClass"})
        .Function<&UWebApi::ProcessRequest>("ProcessRequest", {"Request"})
        .Function<&UWebApi::CancelRequest>("CancelRequest")
        .Function<&UWebApi::IsProcessingRequest>("IsProcessingRequest", {}, FUNC_BlueprintPure | FUNC_Public)
        .Function<&UWebApi::GenerateUrl>("GenerateUrl")
        .NativeEvent<&UWebApi::OnPreProcessRequest_Implementation>("OnPreProcessRequest", {},
                                                                   FUNC_BlueprintCallable | FUNC_Public);
}

UWebApi::UWebApi() : SuccessResponseCodes{200}, ResponseClass(UWebApiResponseBodyString::StaticClass()) {}

UWebApi* UWebApi::Create(UObject* WorldContext, TSubclassOf<UWebApi> ApiClass)
{
    UClass* Class = ApiClass.Get();
    if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
        return nullptr;
    return NewObject<UWebApi>(WorldContext, Class);
}

FString UWebApi::GenerateUrl() const
{
    FString Url;
    for (const FString& Element : UrlElements)
        Url += Element;
    return Url;
}

bool UWebApi::IsProcessingRequest() const
{
    FScopeLock Lock(&RequestLock);
    return bProcessingRequest;
}

// A handler may destroy the endpoint from inside its events: the object stays in memory until
// the next collection, so the running call finishes, and the events left are skipped.
bool UWebApi::ProcessRequest(UWebApiRequestBody* Request)
{
    const FObjectCallScope KeepDuringCall(this);
    OnPreProcessRequest();
    if (!IsValid(this))
        return false;
    FScopeLock Lock(&RequestLock);
    if (bProcessingRequest)
    {
        UE_LOG(LogWebApi, Warning, "Request is processing already.");
        return false;
    }

    Request = ApplyFilters(RequestFilters, UWebApiRequestFilterInterface::StaticClass(), Request,
                           &IWebApiRequestFilterInterface::DispatchExecuteRequestFilter, "RequestFilter is null.");
    if (!Request || !IsValid(this))
        return false;

    HttpRequest = FHttpModule::Get().CreateRequest();
    HttpRequest->SetVerb(WebApiVerbOf(Request->GetRequestType()));
    HttpRequest->OnProcessRequestComplete().BindUObject(this, &UWebApi::OnHttpRequestCompleted);
    HttpRequest->OnRequestProgress().BindUObject(this, &UWebApi::OnHttpRequestProgress);
    SetUrlAndContent(Request);
    Request->SetDefaultRequestHeaders();
    for (const auto& [Name, Value] : Request->RequestHeaders)
        HttpRequest->SetHeader(Name, Value);

    bProcessingDummyRequest = Request->IsDummyRequest;
    bHasKeptCompletion = false;
    if (!bProcessingDummyRequest)
    {
        bStartingHttpRequest = true;
        HttpRequest->ProcessRequest();
        bStartingHttpRequest = false;
    }
    bProcessingRequest = true;
    ++RequestSerial;

    OnRequestStart.Broadcast(this, Request);
    if (!IsValid(this))
        return true;
    OnRequestProgress.Broadcast(this, 0, 0);
    if (!IsValid(this))
        return true;

    if (bProcessingDummyRequest)
        OnHttpRequestCompleted(HttpRequest, HttpRequest->GetResponse(), true);
    else if (bHasKeptCompletion)
    {
        bHasKeptCompletion = false;
        OnHttpRequestCompleted(HttpRequest, std::move(KeptResponse), bKeptWasSuccessful);
    }
    return true;
}

void UWebApi::SetUrlAndContent(UWebApiRequestBody* Request)
{
    const FString Url = GenerateUrl();
    if (Request->GetRequestType() == EWebApiRequestType::Get)
    {
        FString Query;
        if (!Request->IsA<UWebApiRequestBodyUrlParam>())
            UE_LOG(LogWebApi, Warning, "EWebApiRequestType::Get support only UWebApiRequestBodyUrlParam.");
        else if (Request->BuildRequestBodyAsString(Query) && !Query.IsEmpty())
        {
            HttpRequest->SetURL(Url + "?" + Query);
            return;
        }
        HttpRequest->SetURL(Url);
        return;
    }
    HttpRequest->SetURL(Url);
    FString Text;
    if (Request->BuildRequestBodyAsString(Text))
    {
        if (!Text.IsEmpty())
            HttpRequest->SetContentAsString(Text);
        return;
    }
    TArray<uint8> Bytes;
    if (Request->BuildRequestBodyAsBinary(Bytes) && !Bytes.empty())
        HttpRequest->SetContent(Bytes);
}

void UWebApi::CancelRequest()
{
    FScopeLock Lock(&RequestLock);
    if (!bProcessingRequest)
        return;
    const uint32 Ending = RequestSerial;
    HttpRequest->CancelRequest();
    bProcessingRequest = false;
    ReleaseKeptAlive(Ending);
}

void UWebApi::KeepAliveWhileProcessing(UObject* Object)
{
    FScopeLock Lock(&RequestLock);
    if (!Object || Object->IsRooted() || !bProcessingRequest || !IsValid(this))
        return;
    Object->AddToRoot();
    KeptAlive.Add({Object, RequestSerial});
}

void UWebApi::ReleaseKeptAlive(uint32 EndedSerial)
{
    std::erase_if(KeptAlive, [EndedSerial](const FKeptAlive& Kept) {
        if (Kept.Serial > EndedSerial)
            return false;
        Kept.Object->RemoveFromRoot();
        return true;
    });
}

void UWebApi::BeginDestroy()
{
    // No request of a destroyed endpoint is reported any more: nothing to wait for.
    ReleaseKeptAlive(RequestSerial);
    Super::BeginDestroy();
}

void UWebApi::OnHttpRequestCompleted(FHttpRequestPtr, FHttpResponsePtr HttpResponse, bool bWasSuccessful)
{
    FScopeLock Lock(&RequestLock);
    if (bStartingHttpRequest)
    {
        bHasKeptCompletion = true;
        KeptResponse = std::move(HttpResponse);
        bKeptWasSuccessful = bWasSuccessful;
        return;
    }
    const FObjectCallScope KeepDuringCall(this);
    bProcessingRequest = false;
    // A handler may start the next request: only what waited for this one is released.
    const uint32 Ending = RequestSerial;
    RaiseEndEvents(std::move(HttpResponse), bWasSuccessful);
    ReleaseKeptAlive(Ending);
}

void UWebApi::RaiseEndEvents(FHttpResponsePtr HttpResponse, bool bWasSuccessful)
{
    UWebApiResponseBody* Response = UWebApiResponseBody::Create(ResponseClass);
    if (Response)
    {
        if (bProcessingDummyRequest)
            Response->ResponseCode = 200;
        else if (!HttpResponse)
            Response->ResponseCode = 0;
        else if (!bWasSuccessful)
            Response->ResponseCode = HttpResponse->GetResponseCode();
        else if (auto* Text = Cast<UWebApiResponseBodyString>(Response))
        {
            Text->ResponseCode = HttpResponse->GetResponseCode();
            Text->ResponseContent = HttpResponse->GetContentAsString();
        }
        else if (auto* Binary = Cast<UWebApiResponseBodyBinary>(Response))
        {
            Binary->ResponseCode = HttpResponse->GetResponseCode();
            Binary->ResponseContent = HttpResponse->GetContent();
        }
        else
        {
            UE_LOG(LogWebApi, Warning, "Response Class is only UWebApiResponseBodyString/UWebApiResponseBodyBinary.");
            Response->ResponseCode = 0;
        }
    }

    Response = ApplyFilters(ResponseFilters, UWebApiResponseFilterInterface::StaticClass(), Response,
                            &IWebApiResponseFilterInterface::DispatchExecuteResponseFilter, "ResponseFilter is null.");
    if (!IsValid(this))
        return;

    if (bWasSuccessful && Response && SuccessResponseCodes.Contains(Response->ResponseCode))
        OnRequestSuccess.Broadcast(this, Response);
    else
        OnRequestFailure.Broadcast(this, Response);
    if (!IsValid(this))
        return;
    OnRequestCompleted.Broadcast(this, Response);
}

// The event's counts are int32: a count past 2 GiB is reported as the largest int32, never as a
// negative number.
void UWebApi::OnHttpRequestProgress(FHttpRequestPtr, int64 SentBytes, int64 ReceivedBytes)
{
    const auto Clamped = [](int64 Bytes) {
        return static_cast<int32>(std::clamp<int64>(Bytes, 0, std::numeric_limits<int32>::max()));
    };
    OnRequestProgress.Broadcast(this, Clamped(SentBytes), Clamped(ReceivedBytes));
}
