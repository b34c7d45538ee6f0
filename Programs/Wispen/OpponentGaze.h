#pragma once
#include "CoreTypes.h"

class UWorld;

// The square the opponent looks at, for the board's gaze mark; -1 while none is known.
int32 OpponentGazeSquare(UWorld* World);
