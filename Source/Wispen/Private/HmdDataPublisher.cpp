/*
 * Samples the local player's headset and eyes about ten times a second and hands the record to the
 * network manager. Each due tick passes a chain of checks (module, device, stereo, room, headset
 * actor) and gives up at the first that fails. The HeadPose functions then supply pose, gaze and
 * look-at point, which are copied into one FHmdData and published.
 */
#include "HmdDataPublisher.h"
#include "ClassBuilder.h"
#include "HeadPose.h"
#include "Modules.h"
#include "QVNBlueprintFunctionLibrary.h"
#include "WispenNetworkManager.h"

IMPLEMENT_CLASS(AHmdDataPublisher);
void AHmdDataPublisher::Register(TClassBuilder<AHmdDataPublisher>& B)
{
    B.Property<&AHmdDataPublisher::IsDebugEnemyGaze>("IsDebugEnemyGaze", CPF_EditAnywhere | CPF_BlueprintReadWrite);
}
AHmdDataPublisher::AHmdDataPublisher() { PrimaryActorTick.bCanEverTick = true; }

IMPLEMENT_CLASS(AFoveDataPublisher);
void AFoveDataPublisher::Register(TClassBuilder<AFoveDataPublisher>& B)
{
    B.Property<&AFoveDataPublisher::manager>("manager", CPF_EditAnywhere)
        .Property<&AFoveDataPublisher::foveApi>("foveApi", CPF_EditAnywhere)
        .Property<&AFoveDataPublisher::IsDebugPlayerGaze>("IsDebugPlayerGaze", CPF_BlueprintReadOnly)
        .Property<&AFoveDataPublisher::IsDebugEnemyGaze>("IsDebugEnemyGaze", CPF_BlueprintReadOnly)
        .Function<&AFoveDataPublisher::ChangeDebugEnemyGaze>("ChangeDebugEnemyGaze")
        .Function<&AFoveDataPublisher::ChangeDebugPlayerGaze>("ChangeDebugPlayerGaze");
}
AFoveDataPublisher::AFoveDataPublisher() { PrimaryActorTick.bCanEverTick = true; }

void AFoveDataPublisher::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    publishTimer += DeltaSeconds;
    // The timer is reset to zero below, not reduced by 0.1, so any overrun is lost. At 30 frames a
    // second the fourth frame is the first to pass, at about 0.133 seconds, which makes 7.5
    // records a second.
    if (static_cast<double>(publishTimer) < 0.1)
        return;
    // Reset before the checks, so a failed one is tried again only after another full interval.
    // This also keeps the error notice below from appearing every frame.
    publishTimer = 0;
    if (!FModuleManager::Get().IsModuleLoaded(FName("FoveHMD")))
        return;
    const std::shared_ptr<IHeadMountedDisplay> Device = FHeadMountedDisplay::GetDevice();
    if (!Device || !Device->IsStereoEnabled())
        return;
    if (!manager || !manager->IsInRoom())
        return;
    const HeadPose::FPose Pose = HeadPose::Read(this, *Device);
    if (!foveApi || !foveApi->IsA<AFoveAPIActor>())
    {
        UQVNBlueprintFunctionLibrary::DisplayError("fove is null");
        return;
    }
    FHmdData Data;
    FVector Left, Right;
    HeadPose::EyeVectors(foveApi, Left, Right);
    const FVector Gaze = HeadPose::Gaze(Pose, Left, Right);
    foveApi->GetEyesClosed(Data.leftEyeClosed, Data.rightEyeClosed);
    // Must start as null, because LookAt writes it only on a hit.
    AActor* Hit = nullptr;
    const FVector LookAt = HeadPose::LookAt(this, Pose, Gaze, &Hit);
    if (Hit)
        UQVNBlueprintFunctionLibrary::Display(FString::Printf("%s", *Hit->GetName()));
    Data.position = Pose.Position;
    // This is the device's rotation without the camera's, whereas the gaze and look-at point below
    // were worked out with both.
    Data.orientation = Pose.DeviceRotation.Rotator();
    Data.leftEyeOrientation = HeadPose::EyeOrientation(Left);
    Data.rightEyeOrientation = HeadPose::EyeOrientation(Right);
    // The two eye vectors stay relative to the headset, unlike gazeDirection. WriteHmdData does
    // not put them in its table.
    Data.leftEyeGazeDirection = Left;
    Data.rightEyeGazeDirection = Right;
    Data.gazeDirection = Gaze;
    Data.lookAtPosition = LookAt;
    manager->PublishHmdData(Data);
}
