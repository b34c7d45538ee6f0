#pragma once
#include "WispenTypes.h"

// The members of a head and eye sample, shared by the two records below.
#define WISPEN_HMD_SAMPLE_FIELDS                                                                                       \
    FVector position;                                                                                                  \
    FRotator orientation;                                                                                              \
    bool leftEyeClosed = false;                                                                                        \
    bool rightEyeClosed = false;                                                                                       \
    FRotator leftEyeOrientation;                                                                                       \
    FRotator rightEyeOrientation;                                                                                      \
    FVector leftEyeGazeDirection;                                                                                      \
    FVector rightEyeGazeDirection;                                                                                     \
    FVector gazeDirection;                                                                                             \
    FVector lookAtPosition;

// One head and eye sample, exchanged with the peer ten times a second.
struct FHmdData
{
    WISPEN_HMD_SAMPLE_FIELDS
};

// The same fields, read-only to content.
struct FFoveData
{
    WISPEN_HMD_SAMPLE_FIELDS
};
