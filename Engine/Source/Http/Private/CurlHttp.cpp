/*
 * Runs HTTP requests over libcurl without blocking: one multi handle carries the transfers in
 * flight, and a tick moves them on. ProcessRequest builds an easy handle and hands the request to
 * the manager, whose Tick lets libcurl fill Incoming through the static callbacks, then reports
 * progress, completions and timeouts. A started request ends in Finish, which detaches it,
 * publishes the response and calls the completion handler; the exception is manager shutdown,
 * which drops requests silently. The libcurl callbacks only record data and times, so handlers run
 * outside libcurl.
 */
#include "CurlHttp.h"
#include "HttpModule.h"
#include <algorithm>

DEFINE_LOG_CATEGORY_STATIC(LogHttp, Log, All);

IMPLEMENT_MODULE(FHttpModule, HTTP);

namespace
{
// URLs go to the log without their query, which may carry credentials.
FString UrlForLog(const FString& Url)
{
    // For "/find?q=1" the index is 5, so the log shows "/find".
    const int32 Query = Url.Find("?", true);
    return Query == INDEX_NONE ? Url : Url.Left(Query);
}

FString FindHeader(const TArray<std::pair<FString, FString>>& Headers, const FString& Name)
{
    // The first match wins, which matters for responses: a header received twice is stored twice.
    for (const auto& [Key, Value] : Headers)
        if (Key.Equals(Name))
            return Value;
    return FString();
}
} // namespace

// Module ----------------------------------------------------------------------------------

FHttpModule& FHttpModule::Get() { return *static_cast<FHttpModule*>(FModuleManager::Get().LoadModule("HTTP")); }

// Asks before calling Get, because Get would load the module as a side effect.
FHttpModule* FHttpModule::GetIfLoaded() { return FModuleManager::Get().IsModuleLoaded("HTTP") ? &Get() : nullptr; }

void FHttpModule::StartupModule()
{
    // Must come before the manager, whose constructor already calls into libcurl.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    Manager = std::make_unique<FHttpManager>();
}

void FHttpModule::ShutdownModule()
{
    // Reverse of start-up: the manager still needs libcurl to clean up its handles.
    Manager.reset();
    curl_global_cleanup();
}

// Shared ownership is required, since the request calls shared_from_this. It keeps plain
// references to the manager and the module, so it must not be started once they are gone.
FHttpRequestRef FHttpModule::CreateRequest() { return std::make_shared<FCurlHttpRequest>(*Manager, *this); }

// Manager ---------------------------------------------------------------------------------

FHttpManager::FHttpManager() : Multi(curl_multi_init()) {}

// At shutdown the requests still in flight are dropped without completion: their handlers
// may belong to objects that are already gone.
FHttpManager::~FHttpManager()
{
    for (const auto& Request : Active)
    {
        // An easy handle leaves the multi handle before it is cleaned up, and the multi handle
        // goes last; libcurl requires this order.
        curl_multi_remove_handle(Multi, Request->Easy);
        Request->ReleaseHandle();
        Request->Status = EHttpRequestStatus::Failed;
    }
    Active.Empty();
    curl_multi_cleanup(Multi);
}

// On success the manager shares ownership, so a request runs to its end even if the caller drops
// its own reference.
bool FHttpManager::Add(std::shared_ptr<FCurlHttpRequest> Request)
{
    if (curl_multi_add_handle(Multi, Request->Easy) != CURLM_OK)
        return false;
    Active.Add(std::move(Request));
    return true;
}

// Also reached for requests that never got into Active, such as one without a URL; then there is
// no handle to detach and nothing to erase. Erasing may release the last reference, so the caller
// must hold one.
void FHttpManager::Remove(FCurlHttpRequest* Request)
{
    if (Request->Easy)
        curl_multi_remove_handle(Multi, Request->Easy);
    std::erase_if(Active, [Request](const auto& R) { return R.get() == Request; });
}

void FHttpManager::Tick(float)
{
    if (Active.empty())
        return;
    int Running = 0;
    // The body, header, progress and connection callbacks run inside this call.
    curl_multi_perform(Multi, &Running);

    // Handlers may start or cancel requests, so they run on snapshots, after libcurl is done.
    TArray<std::pair<std::shared_ptr<FCurlHttpRequest>, CURLcode>> Done;
    int Left = 0;
    // A message is valid only until its handle is removed, and Finish removes it. The result is
    // therefore copied out together with a reference that keeps the request alive.
    while (CURLMsg* Msg = curl_multi_info_read(Multi, &Left))
    {
        if (Msg->msg != CURLMSG_DONE)
            continue;
        for (const auto& R : Active)
            if (R->Easy == Msg->easy_handle)
                Done.Add({R, Msg->data.result});
    }
    const auto InFlight = Active;
    // Progress goes first, so a handler sees the final byte counts before completion. The status
    // is tested again in each loop because an earlier handler may have cancelled the request.
    for (const auto& R : InFlight)
        if (R->Status == EHttpRequestStatus::Processing)
            R->ReportProgress();
    for (auto& [R, Result] : Done)
        if (R->Status == EHttpRequestStatus::Processing)
            R->OnTransferDone(Result);
    // Timeouts come last, so a transfer that has just completed is not failed for being slow.
    const FClockTime Now = std::chrono::steady_clock::now();
    for (const auto& R : InFlight)
        if (R->Status == EHttpRequestStatus::Processing)
            R->CheckActivity(Now);
}

// Only waits; Tick must still be called to move data and raise events. Returns at once when
// nothing is in flight.
void FHttpManager::WaitForActivity(int32 TimeoutMs)
{
    if (!Active.empty())
        curl_multi_poll(Multi, nullptr, 0, TimeoutMs, nullptr);
}

// Request ---------------------------------------------------------------------------------

FCurlHttpRequest::~FCurlHttpRequest() { ReleaseHandle(); }

void FCurlHttpRequest::SetContentAsString(const FString& InContent)
{
    const std::string& S = InContent.ToStdString();
    Content.assign(S.begin(), S.end());
}

void FCurlHttpRequest::SetHeader(const FString& Name, const FString& Value)
{
    for (auto& Pair : Headers)
        if (Pair.first.Equals(Name))
        {
            Pair = {Name, Value};
            return;
        }
    Headers.Add({Name, Value});
}

FString FCurlHttpRequest::GetHeader(const FString& Name) const { return FindHeader(Headers, Name); }

// Returns false without calling the handler when the request is already running. The other
// failures do call the completion handler, before this method returns.
bool FCurlHttpRequest::ProcessRequest()
{
    if (Status == EHttpRequestStatus::Processing)
        return false;
    Response.reset();
    if (Url.IsEmpty())
    {
        UE_LOG(LogHttp, Warning, "Cannot process an HTTP request without a URL");
        Finish(false);
        return false;
    }
    Status = EHttpRequestStatus::Processing;
    if (!SetUpHandle() || !Manager.Add(shared_from_this()))
    {
        UE_LOG(LogHttp, Warning, "Cannot start the HTTP request to %s", *UrlForLog(Url));
        Finish(false);
        return false;
    }
    return true;
}

// Completes with failure and a null response, even if headers or content had arrived. The handler
// runs before this returns.
void FCurlHttpRequest::CancelRequest()
{
    if (Status != EHttpRequestStatus::Processing)
        return;
    Incoming.reset();
    Finish(false);
}

// Builds a fresh handle for each start, so no option or count carries over from an earlier run. On
// false the half-built handle stays until the caller's Finish releases it.
bool FCurlHttpRequest::SetUpHandle()
{
    ReleaseHandle();
    Easy = curl_easy_init();
    if (!Easy)
        return false;
    Incoming = std::make_shared<FCurlHttpResponse>();
    Incoming->Url = Url;
    SentNow = ReceivedNow = SentReported = ReceivedReported = ResponseBytes = 0;
    bConnected = bOverMaxResponse = false;
    ActivityTimeout = std::chrono::duration<double>(Settings.GetHttpActivityTimeout());
    MaxResponseBytes = Settings.GetHttpMaxResponseBytes();
    LowSpeedBytes = Settings.GetHttpLowSpeedBytes();
    LowSpeedTime = std::chrono::duration<double>(Settings.GetHttpLowSpeedTime());
    // An empty text lets OnTransferDone tell whether libcurl wrote a detail of its own.
    ErrorText[0] = '\0';

    // Every option must hold: a refused one (the protocol restriction above all) fails the
    // request instead of sending it without.
    CURLcode Refused = CURLE_OK;
    // curl_easy_setopt is variadic and converts nothing, so values must have the exact type
    // libcurl expects: hence 1L and the casts to long and curl_off_t. Only the first refusal is
    // kept and logged.
    auto Set = [&](CURLoption Option, auto Value) {
        if (const CURLcode Result = curl_easy_setopt(Easy, Option, Value); Result != CURLE_OK && Refused == CURLE_OK)
        {
            Refused = Result;
            UE_LOG(LogHttp, Warning, "libcurl refused option %d: %s", int(Option), curl_easy_strerror(Result));
        }
    };
    Set(CURLOPT_URL, *Url);
    // An HTTP module: no file:// and the like, neither asked for nor redirected to.
    Set(CURLOPT_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_ERRORBUFFER, ErrorText);
    // Seconds become milliseconds: 60 gives 60000. Negative settings count as 0.
    Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(0.f, Settings.GetHttpConnectionTimeout()) * 1000.f));
    Set(CURLOPT_PREREQFUNCTION, &FCurlHttpRequest::OnConnected);
    Set(CURLOPT_PREREQDATA, this);
    Set(CURLOPT_WRITEFUNCTION, &FCurlHttpRequest::OnBody);
    Set(CURLOPT_WRITEDATA, this);
    Set(CURLOPT_HEADERFUNCTION, &FCurlHttpRequest::OnHeaderLine);
    Set(CURLOPT_HEADERDATA, this);
    Set(CURLOPT_XFERINFOFUNCTION, &FCurlHttpRequest::OnTransferInfo);
    Set(CURLOPT_XFERINFODATA, this);
    // libcurl calls the transfer-info callback only when this is switched off.
    Set(CURLOPT_NOPROGRESS, 0L);

    // Without a verb: GET, or POST when there is content.
    const FString Method = Verb.IsEmpty() ? FString(Content.empty() ? "GET" : "POST") : Verb;
    if (Method == "GET" && Content.empty())
        Set(CURLOPT_HTTPGET, 1L);
    else if (Method == "HEAD")
        Set(CURLOPT_NOBODY, 1L);
    else
    {
        // A GET or PUT with content is set up as a POST body with its verb replaced below; a PUT
        // without content only gets the verb.
        if (Method == "POST" || !Content.empty())
        {
            // The explicit size lets content hold zero bytes. libcurl does not copy the data, so
            // Content must stay unchanged while the transfer runs. An empty POST passes "" because
            // a null pointer would make libcurl ask a read callback for the body.
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Content.size()));
            Set(CURLOPT_POSTFIELDS, Content.empty() ? "" : reinterpret_cast<const char*>(Content.data()));
        }
        if (!(Method == "POST"))
            Set(CURLOPT_CUSTOMREQUEST, *Method);
    }

    // Only the headers set here are sent: libcurl's own form content type and its
    // "Expect: 100-continue" are suppressed.
    bool bHasContentType = false;
    for (const auto& [Name, Value] : Headers)
    {
        bHasContentType |= Name.Equals("Content-Type");
        // In libcurl's header syntax "Name;" sends a header with an empty value, whereas "Name:"
        // removes the header.
        const FString Line = Value.IsEmpty() ? Name + ";" : Name + ": " + Value;
        HeaderList = curl_slist_append(HeaderList, *Line);
    }
    if (!bHasContentType)
        HeaderList = curl_slist_append(HeaderList, "Content-Type:");
    HeaderList = curl_slist_append(HeaderList, "Expect:");
    Set(CURLOPT_HTTPHEADER, HeaderList);
    return Refused == CURLE_OK;
}

// Can be called repeatedly. The header list is freed after the handle that refers to it.
void FCurlHttpRequest::ReleaseHandle()
{
    if (Easy)
        curl_easy_cleanup(Easy);
    Easy = nullptr;
    curl_slist_free_all(HeaderList);
    HeaderList = nullptr;
}

void FCurlHttpRequest::OnTransferDone(CURLcode Result)
{
    // Success means that the exchange completed, whatever the status: a 404 also succeeds.
    if (Result == CURLE_OK)
    {
        long Code = 0;
        curl_easy_getinfo(Easy, CURLINFO_RESPONSE_CODE, &Code);
        Incoming->Code = static_cast<int32>(Code);
        Finish(true);
        return;
    }
    // Tested first, because libcurl reports the refused bytes only as a general write error.
    if (bOverMaxResponse)
    {
        const FString Why = FString::Printf("the response is larger than the limit of %lld bytes",
                                            static_cast<long long>(MaxResponseBytes));
        Fail(*Why);
        return;
    }
    Fail(ErrorText[0] ? ErrorText : curl_easy_strerror(Result));
}

void FCurlHttpRequest::CheckActivity(FClockTime Now)
{
    // Until then the connection timeout applies.
    if (!bConnected)
        return;
    if (ActivityTimeout.count() > 0 && Now - LastActivity > ActivityTimeout)
    {
        const FString Why = FString::Printf("timed out: no activity for %.1f s", ActivityTimeout.count());
        Fail(*Why);
        return;
    }
    if (LowSpeedTime.count() <= 0 || Now - SpanStart < LowSpeedTime)
        return;
    // With a limit of 1024 bytes in 30 s, a span that moved 1000 bytes fails, while 1024 starts a
    // new span.
    if (const int64 Moved = BytesMoved() - SpanStartBytes; Moved < LowSpeedBytes)
    {
        const FString Why =
            FString::Printf("too slow: %lld bytes in %.1f s, below the low-speed limit of %lld",
                            static_cast<long long>(Moved), LowSpeedTime.count(), static_cast<long long>(LowSpeedBytes));
        Fail(*Why);
        return;
    }
    SpanStart = Now;
    SpanStartBytes = BytesMoved();
}

void FCurlHttpRequest::Fail(const char* Why)
{
    // A transfer that broke off after the status line still has that status (and headers);
    // its content is cut off, so none is given.
    long Code = 0;
    // Must be read before Finish releases the handle.
    curl_easy_getinfo(Easy, CURLINFO_RESPONSE_CODE, &Code);
    Incoming->Code = static_cast<int32>(Code);
    TArray<uint8>().swap(Incoming->Content);
    if (Code != 0)
        UE_LOG(LogHttp, Warning, "HTTP request to %s failed with status %ld: %s", *UrlForLog(Url), Code, Why);
    else
        UE_LOG(LogHttp, Warning, "HTTP request to %s failed: %s", *UrlForLog(Url), Why);
    Finish(false, Code != 0);
}

// Callers ask before storing, so the bytes that pass the limit are never kept. With a limit of
// 100, pieces of 60 and 40 are admitted and one more byte is refused.
bool FCurlHttpRequest::AdmitResponseBytes(size_t Bytes)
{
    ResponseBytes += static_cast<int64>(Bytes);
    bOverMaxResponse = MaxResponseBytes > 0 && ResponseBytes > MaxResponseBytes;
    return !bOverMaxResponse;
}

void FCurlHttpRequest::Finish(bool bSucceeded, bool bKeepFailedResponse)
{
    // Keeps this request alive through the handler even when the manager held the last reference.
    const std::shared_ptr<FCurlHttpRequest> Self = shared_from_this();
    Manager.Remove(this);
    ReleaseHandle();
    Response = bSucceeded || bKeepFailedResponse ? std::move(Incoming) : nullptr;
    Incoming.reset();
    // Status and response are in place, and the old handle is gone, before the handler runs, so it
    // can read the result or start the request again.
    Status = bSucceeded ? EHttpRequestStatus::Succeeded : EHttpRequestStatus::Failed;
    CompleteDelegate.ExecuteIfBound(Self, Response, bSucceeded);
}

void FCurlHttpRequest::ReportProgress()
{
    if (SentNow == SentReported && ReceivedNow == ReceivedReported)
        return;
    // Recorded before the call, so unchanged counts are not reported again at the next tick.
    SentReported = SentNow;
    ReceivedReported = ReceivedNow;
    ProgressDelegate.ExecuteIfBound(shared_from_this(), SentNow, ReceivedNow);
}

// libcurl calls this once a connection is ready and before it sends the request. Activity and
// low-speed timing start here, so time spent connecting does not count.
int FCurlHttpRequest::OnConnected(void* User, char*, char*, int, int)
{
    auto* Self = static_cast<FCurlHttpRequest*>(User);
    Self->bConnected = true;
    Self->NoteActivity();
    Self->SpanStart = Self->LastActivity;
    Self->SpanStartBytes = Self->BytesMoved();
    return CURL_PREREQFUNC_OK;
}

size_t FCurlHttpRequest::OnBody(char* Data, size_t Size, size_t Count, void* User)
{
    auto* Self = static_cast<FCurlHttpRequest*>(User);
    const size_t Bytes = Size * Count;
    Self->NoteActivity();
    if (!Self->AdmitResponseBytes(Bytes))
        return 0; // libcurl ends the transfer with a write error
    Self->Incoming->Content.insert(Self->Incoming->Content.end(), Data, Data + Bytes);
    return Bytes;
}

size_t FCurlHttpRequest::OnHeaderLine(char* Data, size_t Size, size_t Count, void* User)
{
    auto* Self = static_cast<FCurlHttpRequest*>(User);
    const size_t Bytes = Size * Count;
    Self->NoteActivity();
    if (!Self->AdmitResponseBytes(Bytes))
        return 0;
    const std::string_view Line(Data, Bytes);
    // Clears the headers only: the bytes of the interim response still count towards the size
    // limit.
    if (Line.starts_with("HTTP/"))
        Self->Incoming->Headers.Empty(); // a new response (after an interim one)
    else if (const size_t Colon = Line.find(':'); Colon != std::string_view::npos)
    {
        // Splits at the first colon, so a value may contain colons itself. The blank line that
        // ends the headers has none and is skipped.
        const FString Name(Line.substr(0, Colon));
        const FString Value = FString(Line.substr(Colon + 1)).TrimStartAndEnd();
        Self->Incoming->Headers.Add({Name, Value});
    }
    return Bytes;
}

int FCurlHttpRequest::OnTransferInfo(void* User, curl_off_t, curl_off_t DownNow, curl_off_t, curl_off_t UpNow)
{
    auto* Self = static_cast<FCurlHttpRequest*>(User);
    // libcurl also calls this when nothing has moved, so only a changed count is activity.
    if (UpNow != Self->SentNow || DownNow != Self->ReceivedNow)
        Self->NoteActivity();
    Self->SentNow = UpNow;
    Self->ReceivedNow = DownNow;
    // Any other value could make libcurl abort the transfer.
    return 0;
}

// Response --------------------------------------------------------------------------------

FString FCurlHttpResponse::GetHeader(const FString& Name) const { return FindHeader(Headers, Name); }

FString FCurlHttpResponse::GetContentAsString() const
{
    // Passing the size keeps zero bytes inside the content from cutting the string short.
    return FString(std::string(reinterpret_cast<const char*>(Content.data()), Content.size()));
}
