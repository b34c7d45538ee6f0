#pragma once
#include "WispenTypes.h"

// One head and eye sample, exchanged with the peer ten times a second.
struct FHmdData
{
    FVector position;
    FRotator orientation;
    bool leftEyeClosed = false;
    bool rightEyeClosed = false;
    FRotator leftEyeOrientation;
    FRotator rightEyeOrientation;
    FVector leftEyeGazeDirection;
    FVector rightEyeGazeDirection;
    FVector gazeDirection;
    FVector lookAtPosition;
};

// The same fields, read-only to content.
struct FFoveData
{
    FVector position;
    FRotator orientation;
    bool leftEyeClosed = false;
    bool rightEyeClosed = false;
    FRotator leftEyeOrientation;
    FRotator rightEyeOrientation;
    FVector leftEyeGazeDirection;
    FVector rightEyeGazeDirection;
    FVector gazeDirection;
    FVector lookAtPosition;
};
