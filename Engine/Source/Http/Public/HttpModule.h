#pragma once
#include "HttpManager.h"
#include "Modules.h"

// The engine module "HTTP": makes requests and owns the manager that runs them.
class FHttpModule : public IModuleInterface
{
public:
    static FHttpModule& Get(); // loads the module on first use
    static FHttpModule* GetIfLoaded();

    void StartupModule() override;
    void ShutdownModule() override;

    FHttpRequestRef CreateRequest();
    FHttpManager& GetHttpManager() { return *Manager; }

    // Settings, read by each request when it starts.
    //   Connection: seconds to establish the connection (0: libcurl's own limit).
    //   Activity: seconds a connected request may go without sending or receiving a byte
    //   before it fails (0: no limit).
    //   Max response: bytes of response (headers and body) a request may receive; one more
    //   fails it and frees what it had received (0: no limit).
    //   Low speed: a connected request that moves fewer than LowSpeedBytes (sent and received)
    //   in each span of LowSpeedTime seconds fails (0 seconds: no limit).
    float GetHttpConnectionTimeout() const { return HttpConnectionTimeout; }
    float GetHttpActivityTimeout() const { return HttpActivityTimeout; }
    int64 GetHttpMaxResponseBytes() const { return HttpMaxResponseBytes; }
    int64 GetHttpLowSpeedBytes() const { return HttpLowSpeedBytes; }
    float GetHttpLowSpeedTime() const { return HttpLowSpeedTime; }
    void SetHttpConnectionTimeout(float Seconds) { HttpConnectionTimeout = Seconds; }
    void SetHttpActivityTimeout(float Seconds) { HttpActivityTimeout = Seconds; }
    void SetHttpMaxResponseBytes(int64 Bytes) { HttpMaxResponseBytes = Bytes; }
    void SetHttpLowSpeedLimit(int64 Bytes, float Seconds)
    {
        HttpLowSpeedBytes = Bytes;
        HttpLowSpeedTime = Seconds;
    }

    static constexpr float DefaultConnectionTimeout = 60.f;
    static constexpr float DefaultActivityTimeout = 30.f;
    static constexpr int64 DefaultMaxResponseBytes = int64(64) << 20;
    static constexpr int64 DefaultLowSpeedBytes = 1024;
    static constexpr float DefaultLowSpeedTime = 30.f;

private:
    std::unique_ptr<FHttpManager> Manager;
    float HttpConnectionTimeout = DefaultConnectionTimeout;
    float HttpActivityTimeout = DefaultActivityTimeout;
    int64 HttpMaxResponseBytes = DefaultMaxResponseBytes;
    int64 HttpLowSpeedBytes = DefaultLowSpeedBytes;
    float HttpLowSpeedTime = DefaultLowSpeedTime;
};
