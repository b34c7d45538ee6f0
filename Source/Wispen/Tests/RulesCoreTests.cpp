#include "BoardRules.h"
#include <array>
#include <gtest/gtest.h>
#include <string>

// The rules core on plain boards. Expected values are read off the game's rules, not the code:
// the square types of the layout, player 1 on rows 0 and 1 and player 2 on rows 4 and 5, each
// player never entering the goal on its own side and winning on the other side's with a blue
// ghost, one orthogonal step per move.

using namespace BoardRules;

namespace
{
// The square types of the board, row 0 first: 0 filler, 1 plain, 2/3 start of player 1/2,
// 4/5 goal on player 1's/2's side.
constexpr int32 Types[Height][Width] = {
    {4, 1, 2, 2, 2, 2, 1, 4}, {0, 1, 2, 2, 2, 2, 1, 0}, {0, 1, 1, 1, 1, 1, 1, 0},
    {0, 1, 1, 1, 1, 1, 1, 0}, {0, 1, 3, 3, 3, 3, 1, 0}, {5, 1, 3, 3, 3, 3, 1, 5},
};

// A board drawn as six rows, row 0 first, one character a column: '.' an empty square, '#' a
// filler, 'G' an empty goal, '!' an empty prohibited square, '@' an empty warp entrance; 'B' and
// 'R' player 1's blue and red ghosts (player id 1), 'b' and 'r' player 2's (player id 2).
struct FBoard
{
    explicit FBoard(const std::array<const char*, Height>& Rows)
    {
        for (int32 Row = 0; Row < Height; ++Row)
            for (int32 Column = 0; Column < Width; ++Column)
            {
                const char C = Rows[Row][Column];
                FSquare& S = Squares[Row][Column];
                S.bExists = true;
                S.At = {Column, Row};
                S.Type = Types[Row][Column];
                S.Mark = C == '!'   ? EItemTypeOnSquare::PROHIBIT
                         : C == '@' ? EItemTypeOnSquare::WARP
                                    : EItemTypeOnSquare::NONE;
                if (std::string("BRbr").find(C) != std::string::npos)
                {
                    S.bGhost = true;
                    S.GhostOwner = C == 'B' || C == 'R' ? 1 : 2;
                    S.GhostColor = C == 'R' || C == 'r' ? Red : Blue;
                }
                // A typo in a drawing would test another board than the one meant.
                EXPECT_EQ(C == '#', S.Type == SQ_Dummy) << Column << "," << Row;
                EXPECT_EQ(C == 'G', IsGoal(S.Type) && !S.bGhost) << Column << "," << Row;
            }
    }
    // The square at (Column, Row); no square off the board.
    FSquare At(int32 Column, int32 Row) const
    {
        if (Column < 0 || Column >= Width || Row < 0 || Row >= Height)
            return FSquare();
        return Squares[Row][Column];
    }
    FSquare Squares[Height][Width];
};

struct FMoveCase
{
    const char* What;
    int32 Player; // 1 or 2
    int32 FromColumn, FromRow, ToColumn, ToRow;
    ERefusal Expected;
};

void ExpectMoves(const FBoard& Board, std::initializer_list<FMoveCase> Cases)
{
    for (const FMoveCase& C : Cases)
        EXPECT_EQ(
            MoveRefusal(Board.At(C.FromColumn, C.FromRow), Board.At(C.ToColumn, C.ToRow), C.Player, C.Player == 1),
            C.Expected)
            << C.What << ": got "
            << RefusalName(MoveRefusal(Board.At(C.FromColumn, C.FromRow), Board.At(C.ToColumn, C.ToRow), C.Player,
                                       C.Player == 1));
}
} // namespace

TEST(RulesCore, TheLayoutGivesEverySquareItsType)
{
    for (int32 Row = 0; Row < Height; ++Row)
        for (int32 Column = 0; Column < Width; ++Column)
            EXPECT_EQ(SquareTypeOfLayoutCode(Layout[Row][Column]), Types[Row][Column]) << Column << "," << Row;
    EXPECT_EQ(SquareTypeOfLayoutCode(8), SQ_Dummy);
    EXPECT_EQ(SquareTypeOfLayoutCode(-1), SQ_Dummy);
    for (int32 Type = 0; Type <= 5; ++Type)
        EXPECT_EQ(IsFieldSquare(Type), Type >= 1 && Type <= 3) << Type;
}

TEST(RulesCore, EachSeatHasItsStartItsOwnGoalAndTheGoalItWinsOn)
{
    struct FCase
    {
        bool bPlayer1;
        int32 Start, OwnGoal, WinningGoal;
    };
    for (const FCase& C : {FCase{true, SQ_StartPlayer1, SQ_GoalPlayer1Side, SQ_GoalPlayer2Side},
                           FCase{false, SQ_StartPlayer2, SQ_GoalPlayer2Side, SQ_GoalPlayer1Side}})
    {
        EXPECT_EQ(StartType(C.bPlayer1), C.Start);
        EXPECT_EQ(OwnGoalType(C.bPlayer1), C.OwnGoal);
        EXPECT_EQ(WinningGoalType(C.bPlayer1), C.WinningGoal);
    }
    // Player 1 is the local player offline and the master client online.
    EXPECT_TRUE(IsPlayer1Seat(true, false));
    EXPECT_TRUE(IsPlayer1Seat(false, true));
    EXPECT_FALSE(IsPlayer1Seat(false, false));
    // On player 1's machine the local player is player 1; on player 2's the remote one is.
    EXPECT_TRUE(SeatIsPlayer1(true, true));
    EXPECT_FALSE(SeatIsPlayer1(false, true));
    EXPECT_FALSE(SeatIsPlayer1(true, false));
    EXPECT_TRUE(SeatIsPlayer1(false, false));
}

TEST(RulesCore, ThePatternReachesTheFourNeighboursOnly)
{
    const FPosition Ghost{3, 2};
    struct FCase
    {
        FPosition At;
        int32 Entry;
    };
    for (const FCase& C : {FCase{{3, 2}, 2},
                           {{3, 3}, 0},
                           {{3, 1}, 0},
                           {{4, 2}, 0},
                           {{2, 2}, 0},
                           {{4, 3}, 1},
                           {{2, 1}, 1},
                           {{3, 4}, 1},
                           {{5, 2}, 1},
                           {{0, 0}, 1}})
        EXPECT_EQ(PatternEntry(Ghost, C.At), C.Entry) << C.At.Column << "," << C.At.Row;
    // The pattern's rows and columns fall around the ghost: its centre on the ghost's cell.
    EXPECT_EQ(PatternPosition(Ghost, 0, 0), (FPosition{2, 1}));
    EXPECT_EQ(PatternPosition(Ghost, 1, 1), Ghost);
    EXPECT_EQ(PatternPosition(Ghost, 2, 1), (FPosition{3, 3}));
    EXPECT_EQ(Distance({0, 0}, {7, 5}), 12);
    EXPECT_EQ(Distance({4, 2}, {3, 2}), 1);
}

TEST(RulesCore, WhereAGhostMayStepAndWhyNot)
{
    const FBoard Board({
        "GB....RG", //
        "#!.....#", //
        "#.Bb...#", //
        "#.RR...#", //
        "#b....r#", //
        "GR...rbG", //
    });
    ExpectMoves(Board, {
                           {"onto player 1's own goal", 1, 1, 0, 0, 0, ERefusal::OwnGoal},
                           {"a red ghost onto its own goal", 1, 6, 0, 7, 0, ERefusal::OwnGoal},
                           {"onto a prohibited square", 1, 1, 0, 1, 1, ERefusal::Prohibited},
                           {"onto an empty start square", 1, 1, 0, 2, 0, ERefusal::None},
                           {"a blue capture", 1, 2, 2, 3, 2, ERefusal::None},
                           {"a red capture", 1, 3, 3, 3, 2, ERefusal::None},
                           {"onto an empty square", 1, 2, 2, 1, 2, ERefusal::None},
                           {"diagonally", 1, 2, 2, 3, 3, ERefusal::NotNeighbour},
                           {"two squares", 1, 2, 2, 2, 4, ERefusal::NotNeighbour},
                           {"onto its own square", 1, 2, 2, 2, 2, ERefusal::NotNeighbour},
                           {"onto an own ghost", 1, 2, 2, 2, 3, ERefusal::OwnGhost},
                           {"a red ghost onto the goal it would win on", 1, 1, 5, 0, 5, ERefusal::OpponentGoalForRed},
                           {"player 2 onto a filler", 2, 1, 4, 0, 4, ERefusal::Filler},
                           {"player 2 onto its own goal", 2, 6, 5, 7, 5, ERefusal::OwnGoal},
                           {"player 2 onto an own ghost", 2, 6, 4, 6, 5, ERefusal::OwnGhost},
                           {"player 2 capturing player 1's red ghost", 2, 1, 4, 1, 5, ERefusal::None},
                           {"player 2 moving player 1's ghost", 2, 2, 2, 2, 3, ERefusal::NotOwnGhost},
                           {"from an empty square", 1, 4, 3, 4, 4, ERefusal::NoGhost},
                           {"off the board", 2, 6, 5, 6, 6, ERefusal::NoSquare},
                           {"from off the board", 1, -1, 0, 0, 0, ERefusal::NoSquare},
                       });
    // A blue ghost of player 1 next to player 2's goal, and a red one of player 2 next to player 1's.
    const FBoard Goals({
        "Gr.....G", //
        "#......#", //
        "#......#", //
        "#......#", //
        "#......#", //
        "G.....BG", //
    });
    ExpectMoves(Goals,
                {
                    {"a blue ghost onto the goal it wins on", 1, 6, 5, 7, 5, ERefusal::None},
                    {"player 2's red ghost onto the goal it would win on", 2, 1, 0, 0, 0, ERefusal::OpponentGoalForRed},
                });
}

// The move cursor and the free cursor read the same squares with their own differences.
TEST(RulesCore, TheCursorsReadTheSquaresWithTheirOwnDifferences)
{
    const FBoard Board({
        "G......G", //
        "#.B!...#", //
        "#.B....#", //
        "#......#", //
        "#......#", //
        "G......G", //
    });
    const FMover Blue1{1, Blue, true};
    // The selected ghost's own cell: the ghost standing there does not count.
    EXPECT_EQ(CursorRefusal(2, Board.At(2, 1), Blue1), ERefusal::None);
    EXPECT_EQ(CursorRefusal(0, Board.At(2, 2), Blue1), ERefusal::OwnGhost);
    EXPECT_EQ(CursorRefusal(1, Board.At(1, 2), Blue1), ERefusal::NotNeighbour);
    EXPECT_EQ(CursorRefusal(0, Board.At(3, 1), Blue1), ERefusal::Prohibited);
    // A ghost warped onto a prohibited square: the cursor cannot come back onto it.
    FSquare Warped = Board.At(3, 1);
    Warped.bGhost = true;
    Warped.GhostOwner = 1;
    EXPECT_EQ(CursorRefusal(2, Warped, Blue1), ERefusal::Prohibited);
    // The free cursor refuses only fillers, the own side's goal and what is off the board.
    struct FCase
    {
        int32 Column, Row;
        bool bPlayer1;
        ERefusal Expected;
    };
    for (const FCase& C : {FCase{0, 0, true, ERefusal::OwnGoal},
                           {7, 5, true, ERefusal::None},
                           {7, 5, false, ERefusal::OwnGoal},
                           {0, 0, false, ERefusal::None},
                           {0, 2, true, ERefusal::Filler},
                           {3, 1, true, ERefusal::None},
                           {2, 1, true, ERefusal::None},
                           {8, 0, true, ERefusal::NoSquare}})
        EXPECT_EQ(FreeCursorRefusal(Board.At(C.Column, C.Row), C.bPlayer1), C.Expected)
            << C.Column << "," << C.Row << (C.bPlayer1 ? " player 1" : " player 2");
}

TEST(RulesCore, PlayerOneMovesFirstThenTheSeatsTakeTurns)
{
    FMoveRecord Moves;
    struct FStep
    {
        bool bMoverIsPlayer1;
        bool bPlayer1Next;
    };
    EXPECT_TRUE(Moves.IsTurnOf(true));
    EXPECT_FALSE(Moves.IsTurnOf(false));
    for (const FStep& S : {FStep{true, false}, {false, true}, {true, false}, {false, true}})
    {
        Moves.Add(S.bMoverIsPlayer1);
        EXPECT_EQ(Moves.IsTurnOf(true), S.bPlayer1Next);
        EXPECT_EQ(Moves.IsTurnOf(false), !S.bPlayer1Next);
    }
    FMoveRecord FirstMove;
    FirstMove.Add(true);
    EXPECT_TRUE(FirstMove.HasMoved(true));
    EXPECT_FALSE(FirstMove.HasMoved(false));
}

TEST(RulesCore, AnExchangeSwapsTwoOwnGhostsBeforeTheFirstMove)
{
    const FBoard Board({
        "G.BRBR.G", //
        "#.BRBR.#", //
        "#......#", //
        "#......#", //
        "#.brbr.#", //
        "G.brbr.G", //
    });
    FMoveRecord None, AfterPlayer1, AfterBoth;
    AfterPlayer1.Add(true);
    AfterBoth.Add(true);
    AfterBoth.Add(false);
    struct FCase
    {
        const char* What;
        FSquare A, B;
        int32 Player;
        const FMoveRecord& Moves;
        ERefusal Expected;
    };
    const FCase Cases[] = {
        {"player 1's two ghosts", Board.At(2, 0), Board.At(5, 1), 1, None, ERefusal::None},
        {"player 2's, after player 1's first move", Board.At(2, 4), Board.At(3, 5), 2, AfterPlayer1, ERefusal::None},
        {"player 2's, after its own first move", Board.At(2, 4), Board.At(3, 5), 2, AfterBoth,
         ERefusal::ArrangementOver},
        {"player 1's, after its first move", Board.At(2, 0), Board.At(3, 0), 1, AfterPlayer1,
         ERefusal::ArrangementOver},
        {"one of the opponent's", Board.At(2, 4), Board.At(2, 0), 2, None, ERefusal::NotOwnGhost},
        {"an empty square", Board.At(2, 4), Board.At(2, 3), 2, None, ERefusal::NoGhost},
        {"no such ghost", Board.At(2, 4), FSquare(), 2, None, ERefusal::NoGhost},
        {"a ghost with itself", Board.At(2, 4), Board.At(2, 4), 2, None, ERefusal::SameGhost},
    };
    for (const FCase& C : Cases)
        EXPECT_EQ(ExchangeRefusal(C.A, C.B, C.Player, C.Player == 1, C.Moves), C.Expected) << C.What;
}

TEST(RulesCore, EachItemAcceptsItsOwnKindOfTarget)
{
    const FBoard Board({
        "G..B...G", //
        "#.B@!..#", //
        "#.R....#", //
        "#......#", //
        "#b.....#", //
        "G......G", //
    });
    FSquare Tied = Board.At(2, 1), Spied = Board.At(2, 2), Sacrificed = Board.At(3, 0);
    Tied.GhostMark = EItemTypeOnGhost::TIE;
    Spied.GhostMark = EItemTypeOnGhost::SPY;
    Sacrificed.GhostMark = EItemTypeOnGhost::SACRIFICE;
    FSquare WarpUnderGhost = Board.At(2, 2);
    WarpUnderGhost.Mark = EItemTypeOnSquare::WARP;
    struct FCase
    {
        EItemType Item;
        FSquare Target;
        ERefusal Expected;
    };
    using I = EItemType;
    const FCase Cases[] = {
        {I::STEAL, FSquare(), ERefusal::None},
        {I::VISUALIZE, Board.At(1, 4), ERefusal::None},
        {I::WARP, Board.At(3, 2), ERefusal::None},
        {I::WARP, Board.At(2, 2), ERefusal::Occupied},
        {I::WARP, Board.At(3, 1), ERefusal::Marked},
        {I::WARP, Board.At(0, 0), ERefusal::NotField},
        {I::WARP, Board.At(7, 5), ERefusal::NotField},
        {I::WARP, Board.At(0, 3), ERefusal::NotField},
        {I::WARP, FSquare(), ERefusal::NoSquare},
        {I::PROHIBIT, Board.At(5, 3), ERefusal::None},
        {I::PROHIBIT, Board.At(4, 1), ERefusal::Marked},
        {I::PROHIBIT, Board.At(1, 4), ERefusal::Occupied},
        {I::DISPEL, Board.At(4, 1), ERefusal::None},
        {I::DISPEL, WarpUnderGhost, ERefusal::None},
        {I::DISPEL, Board.At(3, 2), ERefusal::Unmarked},
        {I::DISPEL, FSquare(), ERefusal::NoSquare},
        {I::TIE, Board.At(2, 1), ERefusal::None},
        {I::TIE, Spied, ERefusal::None},
        {I::TIE, Board.At(1, 4), ERefusal::NotOwnGhost},
        {I::TIE, Board.At(3, 2), ERefusal::NoGhost},
        {I::SACRIFICE, Tied, ERefusal::None},
        {I::SACRIFICE, Spied, ERefusal::MarkRefused},
        {I::SACRIFICE, Sacrificed, ERefusal::None},
        {I::SPY, Tied, ERefusal::None},
        {I::SPY, Sacrificed, ERefusal::MarkRefused},
        {I::SPY, Board.At(1, 4), ERefusal::NotOwnGhost},
    };
    for (const FCase& C : Cases)
        EXPECT_EQ(ItemTargetRefusal(int32(C.Item), C.Target, 1), C.Expected)
            << "item " << int32(C.Item) << " on " << C.Target.At.Column << "," << C.Target.At.Row;
    for (const int32 Unknown : {-1, 8, 255})
        EXPECT_EQ(ItemTargetRefusal(Unknown, Board.At(3, 2), 1), ERefusal::UnknownItem) << Unknown;
    EXPECT_EQ(TargetOf(int32(I::DISPEL)), EItemTarget::Square);
    EXPECT_EQ(TargetOf(int32(I::SPY)), EItemTarget::OwnGhost);
    EXPECT_EQ(TargetOf(int32(I::STEAL)), EItemTarget::None);
}

TEST(RulesCore, ACaptureCountsForTheCapturerAndAgainstTheOwnerByColour)
{
    struct FScore
    {
        int32 KillRedNum = 0, KillBlueNum = 0, DeathRedNum = 0, DeathBlueNum = 0;
    };
    struct FCase
    {
        int32 Color;
        int32 KillBlue, KillRed, DeathBlue, DeathRed;
    };
    for (const FCase& C : {FCase{Blue, 1, 0, 1, 0}, {Red, 0, 1, 0, 1}, {2, 0, 0, 0, 0}, {-1, 0, 0, 0, 0}})
    {
        FScore Capturer, Owner;
        CountCapture(C.Color, &Capturer, &Owner);
        EXPECT_EQ(Capturer.KillBlueNum, C.KillBlue) << C.Color;
        EXPECT_EQ(Capturer.KillRedNum, C.KillRed) << C.Color;
        EXPECT_EQ(Owner.DeathBlueNum, C.DeathBlue) << C.Color;
        EXPECT_EQ(Owner.DeathRedNum, C.DeathRed) << C.Color;
        EXPECT_EQ(Capturer.DeathBlueNum + Capturer.DeathRedNum + Owner.KillBlueNum + Owner.KillRedNum, 0);
    }
}

TEST(RulesCore, WinsAndReaches)
{
    // Four blue captures or four red losses win, the captures first; three of either is a reach,
    // the captures first.
    struct FCount
    {
        int32 KillBlue, DeathRed;
        EWin Win;
        EReachReason Reach;
    };
    for (const FCount& C : {FCount{0, 0, EWin::None, EReachReason::None},
                            {3, 0, EWin::None, EReachReason::GetBlue},
                            {0, 3, EWin::None, EReachReason::GetRed},
                            {3, 3, EWin::None, EReachReason::GetBlue},
                            {2, 2, EWin::None, EReachReason::None},
                            {4, 0, EWin::TookBlue, EReachReason::None},
                            {0, 4, EWin::LostRed, EReachReason::GetRed},
                            {4, 4, EWin::TookBlue, EReachReason::GetRed}})
    {
        EXPECT_EQ(CountWin(C.KillBlue, C.DeathRed, 4, 4), C.Win) << C.KillBlue << " " << C.DeathRed;
        EXPECT_EQ(CountReach(C.KillBlue, C.DeathRed, 4, 4), C.Reach) << C.KillBlue << " " << C.DeathRed;
    }
    // Player 1 wins on player 2's side (type 5) with a blue ghost of its own.
    const FBoard Board({
        "Gb.....r", //
        "#......#", //
        "#......#", //
        "#......#", //
        "#.....R#", //
        "B.....BG", //
    });
    EXPECT_TRUE(WinsOnGoal(Board.At(0, 5), 1, SQ_GoalPlayer2Side));
    EXPECT_FALSE(WinsOnGoal(Board.At(0, 5), 2, SQ_GoalPlayer2Side));
    EXPECT_FALSE(WinsOnGoal(Board.At(0, 5), 1, SQ_GoalPlayer1Side));
    EXPECT_FALSE(WinsOnGoal(Board.At(7, 0), 2, SQ_GoalPlayer1Side)); // a red ghost does not win
    EXPECT_FALSE(WinsOnGoal(Board.At(7, 5), 1, SQ_GoalPlayer2Side)); // an empty goal
    // A ghost orthogonally next to a goal of its player's type is a reach by its colour.
    EXPECT_EQ(GoalReach(Board.At(6, 5), Board.At(7, 5), SQ_GoalPlayer2Side), EReachReason::GoalBlue);
    EXPECT_EQ(GoalReach(Board.At(1, 0), Board.At(0, 0), SQ_GoalPlayer1Side), EReachReason::GoalBlue);
    EXPECT_EQ(GoalReach(Board.At(6, 4), Board.At(7, 5), SQ_GoalPlayer2Side), EReachReason::None); // diagonal
    FSquare RedNext = Board.At(6, 5);
    RedNext.GhostColor = Red;
    EXPECT_EQ(GoalReach(RedNext, Board.At(7, 5), SQ_GoalPlayer2Side), EReachReason::GoalRed);
    RedNext.GhostColor = 2;
    EXPECT_EQ(GoalReach(RedNext, Board.At(7, 5), SQ_GoalPlayer2Side), EReachReason::None);
    EXPECT_EQ(GoalReach(Board.At(6, 5), Board.At(7, 5), SQ_GoalPlayer1Side), EReachReason::None);
}
