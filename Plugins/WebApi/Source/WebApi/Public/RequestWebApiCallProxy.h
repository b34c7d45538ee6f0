#pragma once
#include "BlueprintAsyncActionBase.h"
#include "WebApi.h"

struct FRequestWebApiStartParam
{
    UWebApiRequestBody* Request = nullptr;
};

struct FRequestWebApiProgressParam
{
    int32 SentBytes = 0;
    int32 ReceivedBytes = 0;
};

struct FRequestWebApiResultParam
{
    UWebApiResponseBody* Response = nullptr;
};

// The data of a node's latest outputs; each output overwrites only its own record.
class URequestWebApiCallbackParam : public UObject
{
    UCLASS_BODY(URequestWebApiCallbackParam, UObject)

public:
    FRequestWebApiStartParam StartParam;
    FRequestWebApiProgressParam ProgressParam;
    FRequestWebApiResultParam ResultParam;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FRequestWebApiCallbackParamDelegate, UWebApi*, WebApi,
                                             URequestWebApiCallbackParam*, Param);

// A latent node that runs one request of an endpoint. Once active it stays bound to the
// endpoint's events, so later requests of that endpoint fire its outputs too, until it is
// collected: the bindings hold it weakly, and nothing else keeps it once its request has ended.
class URequestWebApiCallProxy : public UBlueprintAsyncActionBase
{
    UCLASS_BODY(URequestWebApiCallProxy, UBlueprintAsyncActionBase)

public:
    FRequestWebApiCallbackParamDelegate OnStart;
    FRequestWebApiCallbackParamDelegate OnProgress;
    FRequestWebApiCallbackParamDelegate OnSuccess;
    FRequestWebApiCallbackParamDelegate OnFailure;
    FRequestWebApiCallbackParamDelegate OnCompleted;

    static URequestWebApiCallProxy* RequestWebApi(UWebApi* WebApi, UWebApiRequestBody* Request);
    void Activate() override;

private:
    void OnRequestStartInternal(UWebApi* Api, UWebApiRequestBody* Request);
    void OnRequestProgressInternal(UWebApi* Api, int32 SentBytes, int32 ReceivedBytes);
    void OnRequestSuccessInternal(UWebApi* Api, UWebApiResponseBody* Response);
    void OnRequestFailureInternal(UWebApi* Api, UWebApiResponseBody* Response);
    void OnRequestCompletedInternal(UWebApi* Api, UWebApiResponseBody* Response);

    URequestWebApiCallbackParam* CallbackParam = nullptr;
    // Reflected (transient), so that a node in flight keeps its endpoint and body.
    UWebApi* WebApi = nullptr;
    UWebApiRequestBody* Request = nullptr;
};
