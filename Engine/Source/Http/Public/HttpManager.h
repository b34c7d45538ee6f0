#pragma once
#include "HttpTypes.h"

typedef void CURLM;
class FCurlHttpRequest;

// Runs the requests in flight on one libcurl multi handle. Everything happens on the game
// thread: Tick moves the transfers on and raises progress and completion.
class FHttpManager
{
public:
    FHttpManager();
    ~FHttpManager();
    FHttpManager(const FHttpManager&) = delete;
    FHttpManager& operator=(const FHttpManager&) = delete;

    void Tick(float DeltaSeconds);
    // Waits for network activity of the requests in flight, at most TimeoutMs.
    void WaitForActivity(int32 TimeoutMs);
    int32 NumRequestsInFlight() const { return Active.Num(); }

private:
    friend class FCurlHttpRequest;
    bool Add(std::shared_ptr<FCurlHttpRequest> Request);
    void Remove(FCurlHttpRequest* Request);

    CURLM* Multi = nullptr;
    TArray<std::shared_ptr<FCurlHttpRequest>> Active;
};
