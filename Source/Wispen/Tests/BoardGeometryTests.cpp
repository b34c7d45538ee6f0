#include "BoardGeometry.h"
#include <gtest/gtest.h>

// Player 1's home is row 0 and player 2's row 5: up leads toward the opponent on either seat,
// and each seat sees the columns the other way round (player 1's left is the higher column).
TEST(BoardGeometry, EachSeatSeesTheBoardMirrored)
{
    struct FCase
    {
        EDirectionU Direction;
        bool bPlayer1Side;
        int32 DColumn, DRow;
    };
    const FCase Cases[] = {
        {EDirectionU::Up, true, 0, 1},     {EDirectionU::Down, true, 0, -1},  {EDirectionU::Left, true, 1, 0},
        {EDirectionU::Right, true, -1, 0}, {EDirectionU::Up, false, 0, -1},   {EDirectionU::Down, false, 0, 1},
        {EDirectionU::Left, false, -1, 0}, {EDirectionU::Right, false, 1, 0},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(testing::Message() << int(C.Direction) << (C.bPlayer1Side ? " player 1" : " player 2"));
        int32 DColumn = 9, DRow = 9;
        ASSERT_TRUE(BoardGeometry::StepOffset(BoardGeometry::SeatStep(C.Direction, C.bPlayer1Side), DColumn, DRow));
        EXPECT_EQ(DColumn, C.DColumn);
        EXPECT_EQ(DRow, C.DRow);
    }
}

TEST(BoardGeometry, CodesOutsideTheTableMakeNoStep)
{
    EXPECT_EQ(BoardGeometry::SeatStep(static_cast<EDirectionU>(4), true), BoardGeometry::NoStep);
    for (const int32 Code : {-1, 4, 100})
    {
        int32 DColumn = 7, DRow = 7;
        EXPECT_FALSE(BoardGeometry::StepOffset(Code, DColumn, DRow)) << Code;
        EXPECT_EQ(DColumn, 7);
        EXPECT_EQ(DRow, 7);
    }
}
