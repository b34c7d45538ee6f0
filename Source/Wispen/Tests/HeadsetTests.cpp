/*
 * Tests the headset actors, the gaze line, the data publisher and the records for head data, with
 * a simulated device in place of hardware. The fixture gives each of its tests a new world and
 * installs the device, and ViewFrom sets the camera from which the gaze is measured. Eye data
 * comes from a content class whose events read FEyes::Gaze, a static that keeps its value between
 * tests, so a test that depends on it sets it first. Two tests do without the fixture, as they
 * need no device.
 */
#include "CameraActor.h"
#include "HeadMountedDisplay.h"
#include "HmdActors.h"
#include "HmdDataPublisher.h"
#include "PlayerController.h"
#include "WispenTestLevel.h"

namespace
{
// Content's headset actor: both eyes look along the given vector, the left eye is closed.
struct FEyes
{
    static inline FVector Gaze{1, 0, 0};
};
UClass* ContentFoveClass()
{
    // Built on the first call and kept from then on. The lambda reads FEyes::Gaze when it is
    // called, so a new value also reaches actors that are already spawned.
    static UClass* C =
        TContentClass<AFoveAPIActor>("BP_TestFoveAPI")
            .On("GetEyeGaze_inWorldSpace", [](AFoveAPIActor*, bool, FVector& L, FVector& R) { L = R = FEyes::Gaze; })
            .On("GetEyesClosed", [](AFoveAPIActor*, bool& L, bool& R) {
                L = true;
                R = false;
            });
    return C;
}

class Headset : public ::testing::Test
{
protected:
    // The world is a member and exists before this body installs the device. In reverse, the
    // destructor's body removes the device while the world is still alive.
    Headset() : W(WispenTestLevel()) { Device = FHeadMountedDisplay::InstallSimulatedFove(); }
    ~Headset() override { FHeadMountedDisplay::UninstallSimulatedFove(); }
    // Views the world from a camera at Location, turned by Rotation.
    void ViewFrom(const FVector& Location, const FRotator& Rotation)
    {
        ACameraActor* Camera = W.Spawn<ACameraActor>();
        Camera->SetActorLocation(Location);
        Camera->SetActorRotation(Rotation);
        W.Player()->SetViewTarget(Camera);
    }
    FTestWorld W;
    // Kept so that a test can change the device's name and stereo state while the actor it asks
    // already exists.
    std::shared_ptr<FSimulatedHeadMountedDisplay> Device;
};
} // namespace

TEST_F(Headset, NeutralHeadsetsAndFoveDefaultsAnswerZeroOrFalse)
{
    // The Fove actor here is the native class, not the content class, so the events' own defaults
    // answer for the eyes.
    for (AActor* A : {static_cast<AActor*>(W.Spawn<AOculusAPIActor>()), static_cast<AActor*>(W.Spawn<APicoAPIActor>()),
                      static_cast<AActor*>(W.Spawn<AFoveAPIActor>())})
    {
        EXPECT_EQ(IQVNHmdInterface::Execute_GetPosition(A), FVector());
        EXPECT_EQ(IQVNHmdInterface::Execute_GetOrientation(A), FRotator());
        EXPECT_EQ(IQVNHmdInterface::Execute_GetLeftEyeGazeDirection(A), FVector());
        EXPECT_EQ(IQVNHmdInterface::Execute_GetRightEyeGazeDirection(A), FVector());
        EXPECT_FALSE(IQVNHmdInterface::Execute_GetIsLeftEyeClosed(A));
        EXPECT_FALSE(IQVNHmdInterface::Execute_GetIsRightEyeClosed(A));
    }
    // This can't join the loop, because the Fove actor answers true while the fixture's device is
    // installed.
    EXPECT_FALSE(IQVNHmdInterface::Execute_GetIsEnabled(W.Spawn<AOculusAPIActor>()));
}

TEST_F(Headset, FoveIsEnabledOnlyWithItsModuleAStereoDeviceAndNotTheRift)
{
    AFoveAPIActor* Fove = W.Spawn<AFoveAPIActor>();
    EXPECT_TRUE(IQVNHmdInterface::Execute_GetIsEnabled(Fove));
    Device->Name = FName("OculusRift");
    EXPECT_FALSE(IQVNHmdInterface::Execute_GetIsEnabled(Fove));
    // Each condition is restored before the next one is broken, so every false answer has a single
    // cause.
    Device->Name = FName("FoveHMD");
    Device->bStereoEnabled = false;
    EXPECT_FALSE(IQVNHmdInterface::Execute_GetIsEnabled(Fove));
    Device->bStereoEnabled = true;
    FModuleManager::Get().UnloadModule(FName("FoveHMD"));
    EXPECT_FALSE(IQVNHmdInterface::Execute_GetIsEnabled(Fove));
}

TEST_F(Headset, GazeFollowsTheCameraAndTheLookAtPointIsTheFirstHit)
{
    FEyes::Gaze = FVector(1, 0, 0);
    auto* Fove = W.Spawn<AFoveAPIActor>(ContentFoveClass());
    ViewFrom(FVector(0, 0, 100), FRotator(0, 90, 0));
    // The camera's yaw of 90 turns the eye vector (1, 0, 0) into (0, 1, 0), so the line of sight
    // runs along +Y from (0, 0, 100).
    EXPECT_TRUE(IQVNHmdInterface::Execute_GetGazeDirection(Fove).Equals(FVector(0, 1, 0)));
    EXPECT_EQ(IQVNHmdInterface::Execute_GetLookAtPosition(Fove), FVector()); // nothing in the way

    AActor* Wall = W.Spawn<AActor>();
    Wall->SetActorLocation({0, 600, 100});
    Wall->bBlocksTraces = true;
    // The wall's centre is at y = 600 and the hit at y = 550: the point lies on the near face, 50
    // units before the centre.
    EXPECT_TRUE(IQVNHmdInterface::Execute_GetLookAtPosition(Fove).Equals(FVector(0, 550, 100), 1e-2f));
    Wall->SetActorLocation({0, 2000, 100}); // beyond 1500 units
    EXPECT_EQ(IQVNHmdInterface::Execute_GetLookAtPosition(Fove), FVector());

    FEyes::Gaze = FVector(0, 1, 0);
    // The eye's orientation comes from the eye vector alone: (0, 1, 0) is yaw 90. With the
    // camera's yaw of 90 added it would be 180.
    EXPECT_TRUE(IQVNHmdInterface::Execute_GetLeftEyeOrientation(Fove).Equals(FRotator(0, 90, 0)));
    // The content class still reports its eye vector, but without a device the gaze is the zero
    // vector.
    FHeadMountedDisplay::SetDevice(nullptr);
    EXPECT_EQ(IQVNHmdInterface::Execute_GetGazeDirection(Fove), FVector());
}

TEST_F(Headset, GazeLineStretchesBetweenItsEnds)
{
    AGazeVisualizer* Line = W.Spawn<AGazeVisualizer>();
    Line->start = FVector(0, 0, 0);
    Line->end = FVector(0, 0, 100);
    // A single frame must bring the line to its ends without a call to Adjust; the later steps
    // call Adjust directly.
    W.Frames(1);
    EXPECT_TRUE(Line->GetActorLocation().Equals(FVector(0, 0, 50)));
    // The distance between the ends, here 100, goes into the Z scale, while X and Y stay at 1.
    EXPECT_TRUE(Line->GetActorScale3D().Equals(FVector(1, 1, 100)));
    EXPECT_TRUE(Line->GetActorForwardVector().Equals(FVector(0, 0, 1)));
    // Ends that coincide have distance 0 and no direction, so only the scale is checked.
    Line->start = Line->end = FVector(5, 5, 5);
    Line->Adjust();
    EXPECT_TRUE(Line->GetActorScale3D().Equals(FVector(1, 1, 0)));
    Line->start = FVector(0, 0, 0);
    Line->end = FVector(0, 30, 0);
    Line->Adjust();
    EXPECT_TRUE(Line->GetActorForwardVector().Equals(FVector(0, 1, 0)));
}

// Straight up the line's side axes come from the up vector (1, 0, 0): Y = up x X, Z = X x Y.
TEST_F(Headset, AVerticalGazeLineKeepsItsSideAxes)
{
    struct FCase
    {
        FVector End, Y, Z;
    };
    // For the line going up, X = (0, 0, 1), so Y = (1, 0, 0) x (0, 0, 1) = (0, -1, 0) and Z = (0,
    // 0, 1) x (0, -1, 0) = (1, 0, 0). Going down, X and Y change sign and Z stays.
    const FCase Cases[] = {
        {{0, 0, 100}, {0, -1, 0}, {1, 0, 0}},
        {{0, 0, -100}, {0, 1, 0}, {1, 0, 0}},
    };
    AGazeVisualizer* Line = W.Spawn<AGazeVisualizer>();
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(*C.End.ToString());
        Line->start = FVector(0, 0, 0);
        Line->end = C.End;
        Line->Adjust();
        const FQuat Q = Line->GetActorTransform().Rotation;
        EXPECT_TRUE(Q.RotateVector({1, 0, 0}).Equals(C.End.GetSafeNormal(), 1e-4f));
        EXPECT_TRUE(Q.RotateVector({0, 1, 0}).Equals(C.Y, 1e-4f)) << *Q.RotateVector({0, 1, 0}).ToString();
        EXPECT_TRUE(Q.RotateVector({0, 0, 1}).Equals(C.Z, 1e-4f)) << *Q.RotateVector({0, 0, 1}).ToString();
    }
}

// The record holds the headset's rotation as a rotator: a head turned, then looking straight up
// or down, keeps its turn as yaw. The rotations are built from hand-worked axes.
TEST(HeadRecords, AHeadLookingStraightUpOrDownKeepsItsYaw)
{
    struct FCase
    {
        FVector X, Y; // where the head's forward and right axes point
        FRotator Expected;
    };
    // With the forward axis vertical, only the right axis shows the yaw: it is (-sin yaw, cos yaw,
    // 0). Yaw 30 gives (-0.5, 0.866, 0) and yaw -120 gives (0.866, -0.5, 0).
    const FCase Cases[] = {
        {{0, 0, 1}, {-0.5f, 0.8660254f, 0}, {90, 30, 0}},     // turned 30 degrees, looking up
        {{0, 0, -1}, {0.8660254f, -0.5f, 0}, {-90, -120, 0}}, // turned -120 degrees, looking down
        {{0, 0, 1}, {0, 1, 0}, {90, 0, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {-90, 90, 0}},
    };
    for (const FCase& C : Cases)
    {
        const FQuat Q = FQuat::FromAxes(C.X, C.Y, FVector::CrossProduct(C.X, C.Y));
        const FRotator R = Q.Rotator();
        EXPECT_TRUE(R.Equals(C.Expected, 1e-2f)) << *R.ToString() << " for " << *C.Expected.ToString();
        // The rotator turns the axes as the rotation does.
        EXPECT_TRUE(R.RotateVector({0, 1, 0}).Equals(C.Y, 1e-4f)) << *R.ToString();
    }
}

TEST_F(Headset, PublisherSamplesEveryTenthOfASecondAndDropsTheRemainder)
{
    AFoveDataPublisher* P = W.Spawn<AFoveDataPublisher>();
    P->manager = FirstActor<AWispenNetworkManager>(W); // offline: never in a room
    W.Frames(3, 0.03f);
    EXPECT_NEAR(P->publishTimer, 0.09f, 1e-5f);
    // 0.09 + 0.03 = 0.12 passes the tenth of a second, and the timer restarts at 0, not at 0.02.
    W.Frames(1, 0.03f);
    EXPECT_EQ(P->publishTimer, 0.f);
    // A frame of 0.25 s spans two and a half periods, yet nothing is carried over to the next
    // frame.
    W.Frames(1, 0.25f);
    EXPECT_EQ(P->publishTimer, 0.f);
    EXPECT_EQ(W.MessageTexts().Num(), 0); // not in a room: skipped without an error
    P->ChangeDebugPlayerGaze();
    P->ChangeDebugPlayerGaze();
    EXPECT_FALSE(P->IsDebugPlayerGaze);
}

TEST(HeadsetRecords, AnimationKeepsTheLastSampleAndRecordsAreReflected)
{
    FTestWorld W;
    UPlayerAnimInstance* Anim = NewObject<UPlayerAnimInstance>();
    FHmdData D;
    D.position = FVector(1, 2, 3);
    Anim->UpdateAnimationData(D);
    EXPECT_EQ(Anim->hmdData.position, FVector(1, 2, 3));
    UScriptStruct* Hmd = UE::Reflection::FindStruct("HmdData");
    UScriptStruct* Fove = UE::Reflection::FindStruct("FoveData");
    ASSERT_TRUE(Hmd && Fove);
    EXPECT_EQ(Hmd->GetFields().Num(), 10);
    EXPECT_TRUE(Hmd->FindField(FName("lookAtPosition"))->PropertyFlags & CPF_BlueprintReadWrite);
    EXPECT_TRUE(Fove->FindField(FName("gazeDirection"))->PropertyFlags & CPF_BlueprintReadOnly);
    // Nothing refers to the animation instance: the next collection frees it.
    const TWeakObjectPtr<UPlayerAnimInstance> Weak(Anim);
    // Anim must not be used after this call. The weak pointer doesn't keep the object alive and
    // can tell that it is gone.
    CollectGarbage();
    EXPECT_FALSE(Weak.IsValid());
}
