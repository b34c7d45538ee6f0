#pragma once
#include "HeadMountedDisplay.h"
#include "HmdActors.h"

// Head pose and gaze from the headset device, player 0's camera and the headset actor's eyes.
namespace HeadPose
{
struct FPose
{
    FVector Position;     // the device's position plus the camera's location
    FQuat DeviceRotation; // the device's own orientation
    FQuat HeadRotation;   // the camera's rotation, then the device's
};

FPose Read(const UObject* Context, IHeadMountedDisplay& Device);
// The two eye vectors relative to the headset, as content gives them (zero when it does not).
void EyeVectors(AFoveAPIActor* Fove, FVector& Left, FVector& Right);
// The mean of the two eye vectors, turned into the world by the head.
FVector Gaze(const FPose& Pose, const FVector& Left, const FVector& Right);
// Where the gaze line first hits the world within 1500 units; HitActor is set on a hit.
FVector LookAt(const UObject* Context, const FPose& Pose, const FVector& Gaze, AActor** HitActor = nullptr);
// The rotation from the X axis onto the eye vector.
FRotator EyeOrientation(const FVector& Eye);
} // namespace HeadPose
