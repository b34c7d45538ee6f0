#pragma once
#include "HttpDelegates.h"
#include <memory>

class IHttpRequest;
class IHttpResponse;
using FHttpRequestPtr = std::shared_ptr<IHttpRequest>;
using FHttpRequestRef = std::shared_ptr<IHttpRequest>;
using FHttpResponsePtr = std::shared_ptr<IHttpResponse>;

enum class EHttpRequestStatus : uint8
{
    NotStarted,
    Processing,
    Failed,
    Succeeded
};

// Completion: the request, its response (null when none arrived), and whether the transport
// succeeded (an HTTP error status is still a successful transport).
using FHttpRequestCompleteDelegate = THttpDelegate<FHttpRequestPtr, FHttpResponsePtr, bool>;
// Progress: the request, bytes sent so far, bytes received so far (of the body).
using FHttpRequestProgressDelegate = THttpDelegate<FHttpRequestPtr, int64, int64>;

class IHttpResponse
{
public:
    virtual ~IHttpResponse() = default;
    virtual int32 GetResponseCode() const = 0;
    virtual FString GetURL() const = 0;
    virtual FString GetHeader(const FString& Name) const = 0; // empty when absent
    virtual FString GetContentType() const = 0;
    virtual FString GetContentAsString() const = 0;
    virtual const TArray<uint8>& GetContent() const = 0;
};

class IHttpRequest
{
public:
    virtual ~IHttpRequest() = default;
    virtual void SetVerb(const FString& Verb) = 0;
    virtual void SetURL(const FString& Url) = 0;
    virtual void SetContent(const TArray<uint8>& Content) = 0;
    virtual void SetContentAsString(const FString& Content) = 0; // sent as its UTF-8 bytes
    // Replaces a header of the same name (any letter case); new names are sent in order.
    virtual void SetHeader(const FString& Name, const FString& Value) = 0;

    virtual FString GetVerb() const = 0;
    virtual FString GetURL() const = 0;
    virtual FString GetHeader(const FString& Name) const = 0;
    virtual const TArray<uint8>& GetContent() const = 0;
    virtual EHttpRequestStatus GetStatus() const = 0;
    virtual FHttpResponsePtr GetResponse() const = 0;

    // Starts the request. A request that cannot start (no URL, already started) completes as
    // failed before this returns, and the result is false.
    virtual bool ProcessRequest() = 0;
    // Stops a request in flight; its completion (failed) is reported before this returns.
    virtual void CancelRequest() = 0;

    virtual FHttpRequestCompleteDelegate& OnProcessRequestComplete() = 0;
    virtual FHttpRequestProgressDelegate& OnRequestProgress() = 0;
};
