/*
 * Holds the one headset device of the process and can install a simulated one along with a FoveHMD
 * module.
 */
#include "HeadMountedDisplay.h"
#include "Modules.h"

namespace
{
std::shared_ptr<IHeadMountedDisplay>& Device()
{
    // Created on first use, so it is ready even when called from another file's static
    // initialiser.
    static std::shared_ptr<IHeadMountedDisplay> D;
    return D;
}
const FName FoveModule("FoveHMD");
} // namespace

// Returns a shared pointer by value, so a caller's device stays alive even if SetDevice replaces
// it meanwhile.
std::shared_ptr<IHeadMountedDisplay> FHeadMountedDisplay::GetDevice() { return Device(); }
void FHeadMountedDisplay::SetDevice(std::shared_ptr<IHeadMountedDisplay> NewDevice) { Device() = std::move(NewDevice); }

std::shared_ptr<FSimulatedHeadMountedDisplay> FHeadMountedDisplay::InstallSimulatedFove(FName DeviceName)
{
    FModuleManager& Modules = FModuleManager::Get();
    // An already registered module is kept, so installing again does not register it twice.
    if (!Modules.IsModuleRegistered(FoveModule))
        Modules.RegisterStaticModule(
            FoveModule, []() -> std::unique_ptr<IModuleInterface> { return std::make_unique<FDefaultModuleImpl>(); },
            false);
    Modules.LoadModule(FoveModule);
    auto Simulated = std::make_shared<FSimulatedHeadMountedDisplay>(DeviceName);
    SetDevice(Simulated);
    return Simulated;
}

void FHeadMountedDisplay::UninstallSimulatedFove()
{
    FModuleManager::Get().UnloadModule(FoveModule);
    SetDevice(nullptr);
}
