/*
 * Registers the headset sample structs, the headset interface and its actors with the reflection
 * system, and turns device pose and eye vectors into a gaze and a look-at point. HeadPose::Read
 * joins the device's pose to player 0's camera, EyeVectors asks the headset actor for its eyes,
 * Gaze averages them and turns the mean into the world, and LookAt traces along the result.
 * AFoveAPIActor's getters run the part of this chain they need on each call and store nothing.
 * AGazeVisualizer instead keeps two end points and places itself between them every tick.
 */
#include "HmdActors.h"
#include "ClassBuilder.h"
#include "GameplayStatics.h"
#include "HeadPose.h"
#include "Modules.h"
#include "PlayerCameraManager.h"
#include "World.h"

namespace
{
// One template serves both sample structs because their members share these names. The member
// pointers are resolved at compile time, so renaming a member in just one struct breaks the build
// instead of dropping a field silently.
template<typename S>
void RegisterSampleFields(UScriptStruct& R, EPropertyFlags Flags)
{
    R.Field<&S::position>("position", Flags);
    R.Field<&S::orientation>("orientation", Flags);
    R.Field<&S::leftEyeClosed>("leftEyeClosed", Flags);
    R.Field<&S::rightEyeClosed>("rightEyeClosed", Flags);
    R.Field<&S::leftEyeOrientation>("leftEyeOrientation", Flags);
    R.Field<&S::rightEyeOrientation>("rightEyeOrientation", Flags);
    R.Field<&S::leftEyeGazeDirection>("leftEyeGazeDirection", Flags);
    R.Field<&S::rightEyeGazeDirection>("rightEyeGazeDirection", Flags);
    R.Field<&S::gazeDirection>("gazeDirection", Flags);
    R.Field<&S::lookAtPosition>("lookAtPosition", Flags);
}
} // namespace

// Both structs show content the same ten fields and differ only in access: content may write the
// fields of an FHmdData but only read those of an FFoveData.
IMPLEMENT_STRUCT(FHmdData, { RegisterSampleFields<FHmdData>(S, CPF_BlueprintReadWrite); });
IMPLEMENT_STRUCT(FFoveData, { RegisterSampleFields<FFoveData>(S, CPF_BlueprintReadOnly); });

IMPLEMENT_CLASS(UQVNHmdInterface);
// Each event goes by its plain name but is bound to the _Implementation method, which is the body
// that runs when content does not override the event.
void UQVNHmdInterface::Register(TClassBuilder<UQVNHmdInterface>& B)
{
    using I = IQVNHmdInterface;
    constexpr EFunctionFlags F = FUNC_BlueprintCallable | FUNC_Public;
    B.ClassFlags(CLASS_Interface | CLASS_Abstract)
        .NativeEvent<&I::GetLookAtPosition_Implementation>("GetLookAtPosition", {}, F)
        .NativeEvent<&I::GetGazeDirection_Implementation>("GetGazeDirection", {}, F)
        .NativeEvent<&I::GetRightEyeGazeDirection_Implementation>("GetRightEyeGazeDirection", {}, F)
        .NativeEvent<&I::GetLeftEyeGazeDirection_Implementation>("GetLeftEyeGazeDirection", {}, F)
        .NativeEvent<&I::GetRightEyeOrientation_Implementation>("GetRightEyeOrientation", {}, F)
        .NativeEvent<&I::GetLeftEyeOrientation_Implementation>("GetLeftEyeOrientation", {}, F)
        .NativeEvent<&I::GetIsRightEyeClosed_Implementation>("GetIsRightEyeClosed", {}, F)
        .NativeEvent<&I::GetIsLeftEyeClosed_Implementation>("GetIsLeftEyeClosed", {}, F)
        .NativeEvent<&I::GetOrientation_Implementation>("GetOrientation", {}, F)
        .NativeEvent<&I::GetPosition_Implementation>("GetPosition", {}, F)
        .NativeEvent<&I::GetIsEnabled_Implementation>("GetIsEnabled", {}, F);
}

// ---- Head pose ----

HeadPose::FPose HeadPose::Read(const UObject* Context, IHeadMountedDisplay& Device)
{
    FPose Pose;
    FVector DevicePosition;
    Device.GetCurrentOrientationAndPosition(Pose.DeviceRotation, DevicePosition);
    const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(Context, 0);
    // Without a player camera the pose falls back to the device's alone: a zero offset here and
    // the identity rotation below.
    Pose.Position = DevicePosition + (Camera ? Camera->GetCameraLocation() : FVector());
    const FQuat CameraRotation = Camera ? Camera->GetCameraRotation().Quaternion() : FQuat::Identity();
    // The order matters, since quaternion products do not commute: the right-hand factor acts on a
    // vector first, so the device turns it and the camera then carries the result into the world.
    Pose.HeadRotation = CameraRotation * Pose.DeviceRotation;
    return Pose;
}

// Fove must not be null. The actor's getters pass themselves, and the data publisher tests its
// pointer before it calls.
void HeadPose::EyeVectors(AFoveAPIActor* Fove, FVector& Left, FVector& Right)
{
    // Cleared first because the event's body belongs to content, and one that writes nothing would
    // leave the caller's uninitialised vectors in use.
    Left = Right = FVector();
    Fove->GetEyeGaze_inWorldSpace(true, Left, Right);
}

FVector HeadPose::Gaze(const FPose& Pose, const FVector& Left, const FVector& Right)
{
    // The mean is not normalised. With no head rotation, eyes of (1,0,0) and (0,1,0) give
    // (0.5,0.5,0), about 0.71 long; only parallel unit vectors give a unit gaze.
    return Pose.HeadRotation.RotateVector(Left + Right) * 0.5f;
}

// A miss and an absent world both return the zero vector, and neither writes HitActor. A caller
// that must tell a miss from a hit sets its pointer to null before the call.
FVector HeadPose::LookAt(const UObject* Context, const FPose& Pose, const FVector& Gaze, AActor** HitActor)
{
    UWorld* World = Context ? Context->GetWorld() : nullptr;
    FHitResult Hit;
    // The reach scales with the length of Gaze: a unit gaze is traced for 1500 units, one of
    // length 0.71 for about 1060.
    if (!World || !World->LineTraceSingleByChannel(Hit, Pose.Position, Pose.Position + Gaze * 1500.f, ECC_PhysicsBody))
        return FVector();
    if (HitActor)
        *HitActor = Hit.Actor;
    return Hit.ImpactPoint;
}

FRotator HeadPose::EyeOrientation(const FVector& Eye)
{
    // An eye vector of (0,1,0), for example, gives a yaw of 90 degrees with no pitch or roll.
    return FQuat::FindBetweenVectors(FVector(1, 0, 0), Eye).Rotator();
}

// ---- Headset actors ----

IMPLEMENT_CLASS(AFoveAPIActor);
void AFoveAPIActor::Register(TClassBuilder<AFoveAPIActor>& B)
{
    // The names in braces follow the parameter order of each event, output parameters included.
    B.Event<&AFoveAPIActor::CorrectEyeDrift3D>("CorrectEyeDrift3D", {"Location"})
        .Event<&AFoveAPIActor::EnableFoveStereo>("EnableFoveStereo", {"enable"})
        .Event<&AFoveAPIActor::EnsureEyeTrackingCalibration>("EnsureEyeTrackingCalibration")
        .Event<&AFoveAPIActor::GetEyeGaze_inWorldSpace>("GetEyeGaze_inWorldSpace",
                                                        {"bRelativeToHMD", "OutLeftVector", "OutRightVector"})
        .Event<&AFoveAPIActor::GetEyePositions>("GetEyePositions", {"OutLeftEye", "OutRightEye"})
        .Event<&AFoveAPIActor::GetEyesClosed>("GetEyesClosed", {"LeftEyeClosed", "RightEyeClosed"})
        .Event<&AFoveAPIActor::GetGazeConvergence>("GetGazeConvergence", {"GazeDirection"})
        .Event<&AFoveAPIActor::IsEyeTrackingCalibrating>("IsEyeTrackingCalibrating", {"isCalibrating"})
        .Event<&AFoveAPIActor::IsFoveStereoEnabled>("IsFoveStereoEnabled", {"isEnabled"})
        .Implements<UQVNHmdInterface, IQVNHmdInterface>();
}
AFoveAPIActor::AFoveAPIActor() { PrimaryActorTick.bCanEverTick = true; }

// Without a headset device the gaze and the look-at point are zero.
FVector AFoveAPIActor::GetGazeDirection_Implementation()
{
    const auto Device = FHeadMountedDisplay::GetDevice();
    if (!Device)
        return FVector();
    FVector Left, Right;
    HeadPose::EyeVectors(this, Left, Right);
    return HeadPose::Gaze(HeadPose::Read(this, *Device), Left, Right);
}

FVector AFoveAPIActor::GetLookAtPosition_Implementation()
{
    const auto Device = FHeadMountedDisplay::GetDevice();
    if (!Device)
        return FVector();
    // One pose serves both the gaze and the start of the trace, so the two cannot come from
    // different device readings.
    const HeadPose::FPose Pose = HeadPose::Read(this, *Device);
    FVector Left, Right;
    HeadPose::EyeVectors(this, Left, Right);
    return HeadPose::LookAt(this, Pose, HeadPose::Gaze(Pose, Left, Right));
}

FRotator AFoveAPIActor::GetLeftEyeOrientation_Implementation()
{
    FVector Left, Right;
    HeadPose::EyeVectors(this, Left, Right);
    return HeadPose::EyeOrientation(Left);
}

FRotator AFoveAPIActor::GetRightEyeOrientation_Implementation()
{
    FVector Left, Right;
    HeadPose::EyeVectors(this, Left, Right);
    return HeadPose::EyeOrientation(Right);
}

bool AFoveAPIActor::GetIsEnabled_Implementation()
{
    // The loaded module alone is not enough, because the active device may be another headset: it
    // must also exist, have stereo on and not name itself OculusRift.
    if (!FModuleManager::Get().IsModuleLoaded(FName("FoveHMD")))
        return false;
    const auto Device = FHeadMountedDisplay::GetDevice();
    return Device && Device->IsStereoEnabled() && !(Device->GetSystemName() == FName("OculusRift"));
}

IMPLEMENT_CLASS(AOculusAPIActor);
void AOculusAPIActor::Register(TClassBuilder<AOculusAPIActor>& B)
{
    B.Implements<UQVNHmdInterface, IQVNHmdInterface>();
}
AOculusAPIActor::AOculusAPIActor() { PrimaryActorTick.bCanEverTick = true; }

IMPLEMENT_CLASS(APicoAPIActor);
void APicoAPIActor::Register(TClassBuilder<APicoAPIActor>& B) { B.Implements<UQVNHmdInterface, IQVNHmdInterface>(); }
APicoAPIActor::APicoAPIActor() { PrimaryActorTick.bCanEverTick = true; }

// ---- Gaze line and avatar ----

IMPLEMENT_CLASS(AGazeVisualizer);
void AGazeVisualizer::Register(TClassBuilder<AGazeVisualizer>& B)
{
    B.Property<&AGazeVisualizer::start>("start", CPF_BlueprintReadWrite)
        .Property<&AGazeVisualizer::end>("end", CPF_BlueprintReadWrite)
        .Function<&AGazeVisualizer::Adjust>("Adjust");
}
AGazeVisualizer::AGazeVisualizer() { PrimaryActorTick.bCanEverTick = true; }

// Adjusting on every tick lets content simply write start and end; the actor follows on its next
// tick.
void AGazeVisualizer::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    Adjust();
}

void AGazeVisualizer::Adjust()
{
    const FVector D = end - start;
    const FVector X = D.GetSafeNormal();
    // Up must not be parallel to X, or the cross product below vanishes and leaves no Y axis. A
    // line from (0,0,0) to (0,0,10) has X = (0,0,1), so Up becomes (1,0,0) and Y comes out as
    // (0,-1,0).
    const FVector Up = std::fabs(X.Z) >= 0.9999f ? FVector(1, 0, 0) : FVector(0, 0, 1);
    const FVector Y = FVector::CrossProduct(Up, X).GetSafeNormal();
    // X and Y are perpendicular unit vectors at this point, so Z has unit length without another
    // normalisation.
    const FVector Z = FVector::CrossProduct(X, Y);
    SetActorRotation(FQuat::FromAxes(X, Y, Z).Rotator());
    SetActorLocation((start + end) * 0.5f);
    SetActorScale3D(FVector(1, 1, D.Size()));
}

IMPLEMENT_CLASS(UPlayerAnimInstance);
void UPlayerAnimInstance::Register(TClassBuilder<UPlayerAnimInstance>& B)
{
    // Content can read hmdData but not assign it.
    B.Property<&UPlayerAnimInstance::eyeSocketName>("eyeSocketName", CPF_EditAnywhere | CPF_BlueprintReadOnly)
        .Property<&UPlayerAnimInstance::hmdData>("hmdData", CPF_BlueprintReadOnly)
        .Function<&UPlayerAnimInstance::UpdateAnimationData>("UpdateAnimationData", {"hmdData"});
}
