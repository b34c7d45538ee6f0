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

private:
    std::unique_ptr<FHttpManager> Manager;
};
