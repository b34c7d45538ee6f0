/*
 * Runs one web request as an asynchronous node with separate outputs for start, progress, success,
 * failure and completion. RequestWebApi only stores the endpoint and the request; Activate binds
 * the internal handlers to the endpoint's delegates and then passes it the request. Each handler
 * writes its data into the one CallbackParam object and broadcasts the matching output with the
 * stored WebApi. Because that object is reused for all events of the node, a listener that keeps
 * it will see later events change it.
 */
#include "RequestWebApiCallProxy.h"
#include "WebApiReflectionFlags.h"

DEFINE_LOG_CATEGORY_STATIC(LogWebApiCallProxy, Log, All);

IMPLEMENT_CLASS(URequestWebApiCallbackParam);
IMPLEMENT_CLASS(URequestWebApiCallProxy);

void URequestWebApiCallbackParam::Register(TClassBuilder<URequestWebApiCallbackParam>& B)
{
    using WebApiFlags::VisibleReadOnly;
    B.Property<&URequestWebApiCallbackParam::StartParam>("StartParam", VisibleReadOnly)
        .Property<&URequestWebApiCallbackParam::ProgressParam>("ProgressParam", VisibleReadOnly)
        .Property<&URequestWebApiCallbackParam::ResultParam>("ResultParam", VisibleReadOnly);
}

void URequestWebApiCallProxy::Register(TClassBuilder<URequestWebApiCallProxy>& B)
{
    using C = URequestWebApiCallProxy;
    // The handlers are registered next to the public function but flagged private, so they have
    // reflected entries without being offered as calls.
    constexpr EFunctionFlags Internal = FUNC_Private;
    B.Property<&C::OnStart>("OnStart", CPF_BlueprintAssignable)
        .Property<&C::OnProgress>("OnProgress", CPF_BlueprintAssignable)
        .Property<&C::OnSuccess>("OnSuccess", CPF_BlueprintAssignable)
        .Property<&C::OnFailure>("OnFailure", CPF_BlueprintAssignable)
        .Property<&C::OnCompleted>("OnCompleted", CPF_BlueprintAssignable)
        .Property<&C::CallbackParam>("CallbackParam", CPF_Transient)
        .Property<&C::WebApi>("WebApi", CPF_Transient)
        .Property<&C::Request>("Request", CPF_Transient)
        .Function<&C::RequestWebApi>("RequestWebApi", {"WebApi", "Request"})
        .Function<&C::OnRequestStartInternal>("OnRequestStartInternal", {"Api", "Request"}, Internal)
        .Function<&C::OnRequestProgressInternal>("OnRequestProgressInternal", {"Api", "SentBytes", "ReceivedBytes"},
                                                 Internal)
        .Function<&C::OnRequestSuccessInternal>("OnRequestSuccessInternal", {"Api", "Response"}, Internal)
        .Function<&C::OnRequestFailureInternal>("OnRequestFailureInternal", {"Api", "Response"}, Internal)
        .Function<&C::OnRequestCompletedInternal>("OnRequestCompletedInternal", {"Api", "Response"}, Internal);
}

URequestWebApiCallProxy* URequestWebApiCallProxy::RequestWebApi(UWebApi* WebApi, UWebApiRequestBody* Request)
{
    // Nothing is bound or sent yet. Outputs should be bound before Activate runs, since Activate
    // can broadcast OnFailure before it returns.
    auto* Proxy = NewObject<URequestWebApiCallProxy>();
    Proxy->WebApi = WebApi;
    Proxy->Request = Request;
    // Created up front because the handlers and the null branch of Activate dereference
    // CallbackParam without a check.
    Proxy->CallbackParam = NewObject<URequestWebApiCallbackParam>();
    return Proxy;
}

namespace
{
// Drops bindings whose objects are gone, then binds the proxy's handler.
template<typename TDelegate, typename TProxy, typename TMethod>
void BindAfterPruning(TDelegate& Delegate, TProxy* Proxy, TMethod Method, const char* Name)
{
    Delegate.RemoveAll(nullptr);
    // Method and Name must denote the same handler; Activate passes the names that Register gives
    // them.
    Delegate.__Internal_AddDynamic(Proxy, Method, Name);
}
} // namespace

void URequestWebApiCallProxy::Activate()
{
    // A missing endpoint or request ends here with OnFailure alone; OnStart and OnCompleted stay
    // silent. The WebApi argument of that broadcast may itself be null.
    if (!WebApi || !Request)
    {
        UE_LOG(LogWebApiCallProxy, Warning, "%s", !WebApi ? "Requested WebApi is null." : "Requested Request is null.");
        CallbackParam->ResultParam.Response = nullptr;
        OnFailure.Broadcast(WebApi, CallbackParam);
        return;
    }
    // All five bindings are made before ProcessRequest, so an event raised during that call
    // already finds its handler.
    BindAfterPruning(WebApi->OnRequestStart, this, &URequestWebApiCallProxy::OnRequestStartInternal,
                     "OnRequestStartInternal");
    BindAfterPruning(WebApi->OnRequestProgress, this, &URequestWebApiCallProxy::OnRequestProgressInternal,
                     "OnRequestProgressInternal");
    BindAfterPruning(WebApi->OnRequestSuccess, this, &URequestWebApiCallProxy::OnRequestSuccessInternal,
                     "OnRequestSuccessInternal");
    BindAfterPruning(WebApi->OnRequestFailure, this, &URequestWebApiCallProxy::OnRequestFailureInternal,
                     "OnRequestFailureInternal");
    BindAfterPruning(WebApi->OnRequestCompleted, this, &URequestWebApiCallProxy::OnRequestCompletedInternal,
                     "OnRequestCompletedInternal");
    WebApi->ProcessRequest(Request);
    // In flight (its own request, or the one that kept the endpoint busy): the endpoint keeps
    // this node until that request ends, so the node's end outputs fire even when nothing
    // else references it.
    if (IsValid(WebApi))
        WebApi->KeepAliveWhileProcessing(this);
}

void URequestWebApiCallProxy::OnRequestStartInternal(UWebApi*, UWebApiRequestBody* InRequest)
{
    // The request is the one reported by the endpoint's event, not this node's own Request field.
    CallbackParam->StartParam.Request = InRequest;
    OnStart.Broadcast(WebApi, CallbackParam);
}

void URequestWebApiCallProxy::OnRequestProgressInternal(UWebApi*, int32 SentBytes, int32 ReceivedBytes)
{
    // The whole struct is replaced, so both byte counts come from the same event.
    CallbackParam->ProgressParam = FRequestWebApiProgressParam{SentBytes, ReceivedBytes};
    OnProgress.Broadcast(WebApi, CallbackParam);
}

void URequestWebApiCallProxy::OnRequestSuccessInternal(UWebApi*, UWebApiResponseBody* Response)
{
    CallbackParam->ResultParam.Response = Response;
    OnSuccess.Broadcast(WebApi, CallbackParam);
}

void URequestWebApiCallProxy::OnRequestFailureInternal(UWebApi*, UWebApiResponseBody* Response)
{
    CallbackParam->ResultParam.Response = Response;
    OnFailure.Broadcast(WebApi, CallbackParam);
}

void URequestWebApiCallProxy::OnRequestCompletedInternal(UWebApi*, UWebApiResponseBody* Response)
{
    // Success, failure and completion share ResultParam, so this overwrites the response that an
    // earlier result event left there.
    CallbackParam->ResultParam.Response = Response;
    OnCompleted.Broadcast(WebApi, CallbackParam);
}
