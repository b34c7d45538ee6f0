#pragma once
#include "ItemTypes.h"

// The board's step codes and how each seat sees them. Moves, the battle AI, the items and the
// terminal all step through this table.
namespace BoardGeometry
{
struct FStep
{
    int32 DColumn;
    int32 DRow;
};

// Step codes: 0 row + 1, 1 row - 1, 2 column + 1, 3 column - 1.
inline constexpr int32 NumSteps = 4;
inline constexpr FStep Steps[NumSteps] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
// A code outside 0..3: no step.
inline constexpr int32 NoStep = NumSteps;

// The offset of a step code; false, leaving the outputs unchanged, for a code outside 0..3.
constexpr bool StepOffset(int32 Step, int32& DColumn, int32& DRow)
{
    if (Step < 0 || Step >= NumSteps)
        return false;
    DColumn = Steps[Step].DColumn;
    DRow = Steps[Step].DRow;
    return true;
}

// The step code of a direction as the player on the given side sees the board: up leads toward
// the opponent, so the two seats see the board mirrored. NoStep for an unknown direction.
constexpr int32 SeatStep(EDirectionU Direction, bool bPlayer1Side)
{
    switch (Direction)
    {
    case EDirectionU::Up: return bPlayer1Side ? 0 : 1;
    case EDirectionU::Down: return bPlayer1Side ? 1 : 0;
    case EDirectionU::Left: return bPlayer1Side ? 2 : 3;
    case EDirectionU::Right: return bPlayer1Side ? 3 : 2;
    default: return NoStep;
    }
}
} // namespace BoardGeometry
