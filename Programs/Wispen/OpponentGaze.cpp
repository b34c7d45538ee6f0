#include "OpponentGaze.h"

// No received gaze is kept yet: the mark stays off until the headset's gaze square is read here.
int32 OpponentGazeSquare(UWorld*) { return -1; }
