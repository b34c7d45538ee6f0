#pragma once
#include "HttpManager.h"
#include <chrono>
#include <curl/curl.h>
#include <utility>

class FHttpModule;

// Network timeouts run on the monotonic clock: they measure the peer, not game time.
using FClockTime = std::chrono::steady_clock::time_point;

class FCurlHttpResponse final : public IHttpResponse
{
public:
    int32 GetResponseCode() const override { return Code; }
    FString GetURL() const override { return Url; }
    FString GetHeader(const FString& Name) const override;
    FString GetContentType() const override { return GetHeader("Content-Type"); }
    FString GetContentAsString() const override;
    const TArray<uint8>& GetContent() const override { return Content; }

    int32 Code = 0;
    FString Url;
    TArray<std::pair<FString, FString>> Headers;
    TArray<uint8> Content;
};

class FCurlHttpRequest final : public IHttpRequest, public std::enable_shared_from_this<FCurlHttpRequest>
{
public:
    FCurlHttpRequest(FHttpManager& InManager, const FHttpModule& InSettings) : Manager(InManager), Settings(InSettings)
    {}
    ~FCurlHttpRequest() override;

    void SetVerb(const FString& InVerb) override { Verb = InVerb.ToUpper(); }
    void SetURL(const FString& InUrl) override { Url = InUrl; }
    void SetContent(const TArray<uint8>& InContent) override { Content = InContent; }
    void SetContentAsString(const FString& InContent) override;
    void SetHeader(const FString& Name, const FString& Value) override;

    FString GetVerb() const override { return Verb; }
    FString GetURL() const override { return Url; }
    FString GetHeader(const FString& Name) const override;
    const TArray<uint8>& GetContent() const override { return Content; }
    EHttpRequestStatus GetStatus() const override { return Status; }
    FHttpResponsePtr GetResponse() const override { return Response; }

    bool ProcessRequest() override;
    void CancelRequest() override;

    FHttpRequestCompleteDelegate& OnProcessRequestComplete() override { return CompleteDelegate; }
    FHttpRequestProgressDelegate& OnRequestProgress() override { return ProgressDelegate; }

private:
    friend class FHttpManager;
    bool SetUpHandle();
    void ReleaseHandle();
    // Called by the manager when libcurl is done with the transfer.
    void OnTransferDone(CURLcode Result);
    // Called by the manager each tick: fails a connected transfer that has been silent for
    // longer than the activity timeout, or that moves too few bytes for the low-speed limit.
    void CheckActivity(FClockTime Now);
    // Fails the transfer with a log line: the status that arrived, if any, is kept; the content,
    // whole or not, is dropped and its memory freed.
    void Fail(const char* Why);
    // Ends the request; a failed one keeps Incoming as its response only when asked to.
    void Finish(bool bSucceeded, bool bKeepFailedResponse = false);
    void ReportProgress();
    void NoteActivity() { LastActivity = std::chrono::steady_clock::now(); }
    // Counts bytes of the response; false once they pass the maximum response size.
    bool AdmitResponseBytes(size_t Bytes);
    int64 BytesMoved() const { return SentNow + ResponseBytes; }

    static size_t OnBody(char* Data, size_t Size, size_t Count, void* User);
    static size_t OnHeaderLine(char* Data, size_t Size, size_t Count, void* User);
    static int OnTransferInfo(void* User, curl_off_t DownTotal, curl_off_t DownNow, curl_off_t UpTotal,
                              curl_off_t UpNow);
    static int OnConnected(void* User, char* ConnectedIp, char* LocalIp, int ConnectedPort, int LocalPort);

    FHttpManager& Manager;
    const FHttpModule& Settings;
    FString Verb;
    FString Url;
    TArray<std::pair<FString, FString>> Headers;
    TArray<uint8> Content;
    EHttpRequestStatus Status = EHttpRequestStatus::NotStarted;
    std::shared_ptr<FCurlHttpResponse> Response;
    std::shared_ptr<FCurlHttpResponse> Incoming; // filled while the transfer runs
    FHttpRequestCompleteDelegate CompleteDelegate;
    FHttpRequestProgressDelegate ProgressDelegate;

    CURL* Easy = nullptr;
    curl_slist* HeaderList = nullptr;
    char ErrorText[CURL_ERROR_SIZE] = {};
    int64 SentNow = 0, ReceivedNow = 0;
    int64 SentReported = 0, ReceivedReported = 0;
    int64 ResponseBytes = 0; // headers and body received
    bool bConnected = false;
    bool bOverMaxResponse = false;
    FClockTime LastActivity;
    std::chrono::duration<double> ActivityTimeout{0.0};
    int64 MaxResponseBytes = 0;
    // Low-speed limit: fewer than LowSpeedBytes moved in a span of LowSpeedTime fails the request.
    int64 LowSpeedBytes = 0;
    std::chrono::duration<double> LowSpeedTime{0.0};
    FClockTime SpanStart;
    int64 SpanStartBytes = 0;
};
