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

    // Settings, read by each request when it starts. Connection: seconds to establish the
    // connection (0: libcurl's own limit). Activity: seconds a connected request may go
    // without sending or receiving a byte before it fails (0: no limit).
    float GetHttpConnectionTimeout() const { return HttpConnectionTimeout; }
    float GetHttpActivityTimeout() const { return HttpActivityTimeout; }
    void SetHttpConnectionTimeout(float Seconds) { HttpConnectionTimeout = Seconds; }
    void SetHttpActivityTimeout(float Seconds) { HttpActivityTimeout = Seconds; }

    static constexpr float DefaultConnectionTimeout = 60.f;
    static constexpr float DefaultActivityTimeout = 30.f;

private:
    std::unique_ptr<FHttpManager> Manager;
    float HttpConnectionTimeout = DefaultConnectionTimeout;
    float HttpActivityTimeout = DefaultActivityTimeout;
};
