#pragma once
#include "CoreMinimal.h"
#include <memory>

// The engine's head-mounted-display device.
class IHeadMountedDisplay
{
public:
    virtual ~IHeadMountedDisplay() = default;
    virtual FName GetSystemName() const = 0;
    virtual bool IsStereoEnabled() const = 0;
    virtual void GetCurrentOrientationAndPosition(FQuat& CurrentOrientation, FVector& CurrentPosition) = 0;
};

// A headset driven by code: tests and the executable set its pose.
class FSimulatedHeadMountedDisplay : public IHeadMountedDisplay
{
public:
    explicit FSimulatedHeadMountedDisplay(FName InName) : Name(InName) {}
    FName GetSystemName() const override { return Name; }
    bool IsStereoEnabled() const override { return bStereoEnabled; }
    void GetCurrentOrientationAndPosition(FQuat& CurrentOrientation, FVector& CurrentPosition) override
    {
        CurrentOrientation = Orientation;
        CurrentPosition = Position;
    }

    FName Name;
    bool bStereoEnabled = true;
    FQuat Orientation;
    FVector Position;
};

namespace FHeadMountedDisplay
{
// The device of the process, or null when there is none.
std::shared_ptr<IHeadMountedDisplay> GetDevice();
void SetDevice(std::shared_ptr<IHeadMountedDisplay> Device);

// The headset maker's plug-in as a module: "FoveHMD" loaded with a simulated device, and gone again.
std::shared_ptr<FSimulatedHeadMountedDisplay> InstallSimulatedFove(FName DeviceName = FName("FoveHMD"));
void UninstallSimulatedFove();
} // namespace FHeadMountedDisplay
