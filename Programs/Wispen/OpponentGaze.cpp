/*
 * Asks the match director for the square, when one is found.
 */
#include "OpponentGaze.h"
#include "MatchDirector.h"
#include "World.h"

int32 OpponentGazeSquare(UWorld* World)
{
    const AMatchDirector* Director = AMatchDirector::Find(World);
    return Director ? Director->GetOpponentGazeSquareId() : -1;
}
