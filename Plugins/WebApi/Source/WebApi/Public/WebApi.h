#pragma once
#include "HttpTypes.h"
#include "WebApiRequestBody.h"
#include "WebApiResponseBody.h"

// One endpoint: URL pieces, the codes that count as success, the response class, filters,
// and at most one request in flight. Every event runs on the game thread under RequestLock,
// which is recursive, so handlers may call back into the endpoint.
class UWebApi : public UObject
{
    UCLASS_BODY(UWebApi, UObject)

public:
    DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnRequestStart, UWebApi*, Api, UWebApiRequestBody*, Request);
    DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnRequestProgress, UWebApi*, Api, int32, SentBytes, int32,
                                                   ReceivedBytes);
    DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnRequestSuccess, UWebApi*, Api, UWebApiResponseBody*, Response);
    DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnRequestFailure, UWebApi*, Api, UWebApiResponseBody*, Response);
    DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnRequestCompleted, UWebApi*, Api, UWebApiResponseBody*, Response);

    UWebApi();

    TArray<FString> UrlElements;
    TArray<int32> SuccessResponseCodes;
    TSubclassOf<UWebApiResponseBody> ResponseClass;
    TArray<UObject*> RequestFilters;
    TArray<UObject*> ResponseFilters;

    FOnRequestStart OnRequestStart;
    FOnRequestProgress OnRequestProgress;
    FOnRequestSuccess OnRequestSuccess;
    FOnRequestFailure OnRequestFailure;
    FOnRequestCompleted OnRequestCompleted;

    static UWebApi* Create(UObject* WorldContext, TSubclassOf<UWebApi> ApiClass);

    // True when the request was started (a dummy request: started and completed); false when
    // busy or when no request is left after the filters.
    bool ProcessRequest(UWebApiRequestBody* Request);
    void CancelRequest();
    bool IsProcessingRequest() const;
    FString GenerateUrl() const; // the URL elements joined, without query

    void OnPreProcessRequest() { NATIVE_EVENT_BODY(OnPreProcessRequest); }
    virtual void OnPreProcessRequest_Implementation() {}

    // Keeps Object from being collected until the request in flight has ended (reported,
    // cancelled, or its endpoint destroyed); does nothing while idle or when Object is rooted
    // already. The asynchronous node uses it, so that a node in flight gets its result.
    void KeepAliveWhileProcessing(UObject* Object);
    void BeginDestroy() override;

private:
    void OnHttpRequestCompleted(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bWasSuccessful);
    void RaiseEndEvents(FHttpResponsePtr HttpResponse, bool bWasSuccessful);
    void ReleaseKeptAlive(uint32 EndedSerial);
    void OnHttpRequestProgress(FHttpRequestPtr Request, int64 SentBytes, int64 ReceivedBytes);
    void SetUrlAndContent(UWebApiRequestBody* Request);

    bool bProcessingRequest = false;
    FHttpRequestPtr HttpRequest;
    bool bProcessingDummyRequest = false;
    mutable FCriticalSection RequestLock;

    // A completion that the HTTP layer reports while the request is being started waits here
    // until the start events have been raised.
    bool bStartingHttpRequest = false;
    bool bHasKeptCompletion = false;
    FHttpResponsePtr KeptResponse;
    bool bKeptWasSuccessful = false;

    // Counts the requests started; objects kept alive wait for the request of their serial.
    uint32 RequestSerial = 0;
    struct FKeptAlive
    {
        UObject* Object; // rooted by this endpoint while listed, so never collected meanwhile
        uint32 Serial;
    };
    TArray<FKeptAlive> KeptAlive;
};
