/*
 * Puts different headsets behind the one query interface IQVNHmdInterface, and declares the actor
 * and animation types that show the remote player. AFoveAPIActor answers some queries natively and
 * hands headset work to content through events; the other two headset actors keep the interface's
 * defaults. On the remote side, UPlayerAnimInstance holds one sample and AGazeVisualizer holds the
 * two ends of a line.
 */
#pragma once
#include "Actor.h"
#include "AnimInstance.h"
#include "HmdData.h"
#include "QVNHmdInterface.h"

// The eye-tracking headset. Content implements the events with the headset plug-in's functions.
class AFoveAPIActor : public AActor, public IQVNHmdInterface
{
    UCLASS_BODY(AFoveAPIActor, AActor)

public:
    AFoveAPIActor();

    // These five are the only queries overridden here. The rest, such as GetPosition or
    // GetIsLeftEyeClosed, keep the interface's zero or false natively, so a false there does not
    // show that the eye is open.
    FVector GetLookAtPosition_Implementation() override;
    FVector GetGazeDirection_Implementation() override;
    FRotator GetRightEyeOrientation_Implementation() override;
    FRotator GetLeftEyeOrientation_Implementation() override;
    bool GetIsEnabled_Implementation() override;

    void CorrectEyeDrift3D(FVector Location) { BLUEPRINT_EVENT_BODY(CorrectEyeDrift3D, Location); }
    bool EnableFoveStereo(bool enable) { BLUEPRINT_EVENT_BODY(EnableFoveStereo, enable); }
    void EnsureEyeTrackingCalibration() { BLUEPRINT_EVENT_BODY(EnsureEyeTrackingCalibration); }
    // Returns nothing: the answers come back through the two reference parameters, as in the other
    // getters below.
    void GetEyeGaze_inWorldSpace(bool bRelativeToHMD, FVector& OutLeftVector, FVector& OutRightVector)
    {
        BLUEPRINT_EVENT_BODY(GetEyeGaze_inWorldSpace, bRelativeToHMD, OutLeftVector, OutRightVector);
    }
    void GetEyePositions(FVector& OutLeftEye, FVector& OutRightEye)
    {
        BLUEPRINT_EVENT_BODY(GetEyePositions, OutLeftEye, OutRightEye);
    }
    void GetEyesClosed(bool& LeftEyeClosed, bool& RightEyeClosed)
    {
        BLUEPRINT_EVENT_BODY(GetEyesClosed, LeftEyeClosed, RightEyeClosed);
    }
    void GetGazeConvergence(FVector& GazeDirection) { BLUEPRINT_EVENT_BODY(GetGazeConvergence, GazeDirection); }
    void IsEyeTrackingCalibrating(bool& isCalibrating)
    {
        BLUEPRINT_EVENT_BODY(IsEyeTrackingCalibrating, isCalibrating);
    }
    void IsFoveStereoEnabled(bool& isEnabled) { BLUEPRINT_EVENT_BODY(IsFoveStereoEnabled, isEnabled); }
};

// Other headsets: every query answers its neutral default.
class AOculusAPIActor : public AActor, public IQVNHmdInterface
{
    UCLASS_BODY(AOculusAPIActor, AActor)

public:
    AOculusAPIActor();
};

class APicoAPIActor : public AActor, public IQVNHmdInterface
{
    // No query is overridden, so natively GetIsEnabled answers false and the vectors and rotators
    // are default-constructed.
    UCLASS_BODY(APicoAPIActor, AActor)

public:
    APicoAPIActor();
};

// The remote player's gaze line: an actor stretched from start to end along its Z axis.
class AGazeVisualizer : public AActor
{
    UCLASS_BODY(AGazeVisualizer, AActor)

public:
    AGazeVisualizer();
    void Tick(float DeltaSeconds) override;
    virtual void Adjust();

    FVector start;
    FVector end;
};

// The remote player's avatar animation: the last received sample.
class UPlayerAnimInstance : public UAnimInstance
{
    UCLASS_BODY(UPlayerAnimInstance, UAnimInstance)

public:
    // The parameter hides the field of the same name, so this-> is required; without it the sample
    // would be assigned to itself and the field would keep its old value. The whole sample is
    // replaced, with no blending.
    void UpdateAnimationData(FHmdData hmdData) { this->hmdData = hmdData; }

    FName eyeSocketName;
    FHmdData hmdData;
};
