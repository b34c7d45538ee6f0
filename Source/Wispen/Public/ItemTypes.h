#pragma once
#include "WispenTypes.h"

// Which item; also its wire value and the answer of get_itemid.
enum class EItemType : uint8
{
    STEAL = 0,
    VISUALIZE = 1,
    WARP = 2,
    PROHIBIT = 3,
    DISPEL = 4,
    TIE = 5,
    SACRIFICE = 6,
    SPY = 7,
};

// The item mark a ghost carries; 0 means none.
enum class EItemTypeOnGhost : uint8
{
    NONE = 0,
    TIE = 1,
    SACRIFICE = 2,
    SPY = 3,
};

// The item mark a square carries; 0 means none.
enum class EItemTypeOnSquare : uint8
{
    NONE = 0,
    WARP = 1,
    PROHIBIT = 2,
};

// A direction of the item cursor, as the player sees the board.
enum class EDirectionU : uint8
{
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
};
