#pragma once
#include "BoardGeometry.h"
#include "ItemTypes.h"
#include <cstddef>
#include <random>
#include <utility>

// Square type codes stored in ASquareActor::SquareType.
namespace ESquareType
{
constexpr int32 SQ_Dummy = 0;
constexpr int32 SQ_Normal = 1;
constexpr int32 SQ_StartPlayer1 = 2;
constexpr int32 SQ_StartPlayer2 = 3;
constexpr int32 SQ_GoalPlayer1Side = 4;
constexpr int32 SQ_GoalPlayer2Side = 5;
} // namespace ESquareType

// The rules of the board, on plain data: the squares and their types, the seats and how each sees
// the board, where a ghost may step and why it may not, captures and their counting, the win and
// reach conditions, and which commands of a player the rules allow. No actors and no engine
// calls: callers describe what stands where (FSquare) and read the answers. The step codes and
// each seat's mirroring of the directions are in BoardGeometry.h.
namespace BoardRules
{
using namespace ESquareType;

inline constexpr int32 Width = 8;
inline constexpr int32 Height = 6;

// Layout codes, row 0 first: 0 filler, 1/2 goal on player 1's/2's side, 3 plain, 4/5 start of
// player 1/2, 6/7 plain in front of the goal on player 1's/2's side.
inline constexpr int32 Layout[Height][Width] = {
    {1, 6, 4, 4, 4, 4, 6, 1}, {0, 3, 4, 4, 4, 4, 3, 0}, {0, 3, 3, 3, 3, 3, 3, 0},
    {0, 3, 3, 3, 3, 3, 3, 0}, {0, 3, 5, 5, 5, 5, 3, 0}, {2, 7, 5, 5, 5, 5, 7, 2},
};
// The square type of a layout code; a filler for a code outside 0 to 7.
int32 SquareTypeOfLayoutCode(int32 Code);

// Ghost colour codes. Only blue and red count in captures and goal reasons.
inline constexpr int32 Blue = 0;
inline constexpr int32 Red = 1;
constexpr bool IsRed(int32 Color) { return Color == Red; }
constexpr bool IsCounted(int32 Color) { return Color == Blue || Color == Red; }

// Squares by type.
constexpr bool IsFiller(int32 Type) { return Type == SQ_Dummy; }
constexpr bool IsGoal(int32 Type) { return Type == SQ_GoalPlayer1Side || Type == SQ_GoalPlayer2Side; }
// The field of play: plain and start squares (where the item cursor goes and warped ghosts land).
constexpr bool IsFieldSquare(int32 Type)
{
    return Type == SQ_Normal || Type == SQ_StartPlayer1 || Type == SQ_StartPlayer2;
}
constexpr bool IsProhibited(EItemTypeOnSquare Mark) { return Mark == EItemTypeOnSquare::PROHIBIT; }

// Seats. Player 1 (the master client online, the local player offline) starts on rows 0 and 1 and
// moves first; player 2 starts on rows 4 and 5. bPlayer1 names a seat throughout.
constexpr bool IsPlayer1Seat(bool bOffline, bool bMasterClient) { return bOffline || bMasterClient; }
// Whether the local or the remote player (bLocal) sits on player 1's seat.
constexpr bool SeatIsPlayer1(bool bLocal, bool bLocalIsPlayer1) { return bLocal == bLocalIsPlayer1; }
constexpr int32 StartType(bool bPlayer1) { return bPlayer1 ? SQ_StartPlayer1 : SQ_StartPlayer2; }
// The goal on a seat's own side, which that player never enters.
constexpr int32 OwnGoalType(bool bPlayer1) { return bPlayer1 ? SQ_GoalPlayer1Side : SQ_GoalPlayer2Side; }
// The goal a seat wins on: the other side's.
constexpr int32 WinningGoalType(bool bPlayer1) { return OwnGoalType(!bPlayer1); }
// A red ghost does not enter the goal its player would win on.
constexpr bool IsClosedToRed(int32 Type, bool bPlayer1, int32 Color)
{
    return Type == WinningGoalType(bPlayer1) && IsRed(Color);
}

struct FPosition
{
    int32 Column = 0;
    int32 Row = 0;
    bool operator==(const FPosition&) const = default;
};
// Manhattan distance: |column difference| + |row difference|.
int32 Distance(FPosition A, FPosition B);

// The movement pattern of every ghost, laid over the board with its 2 on the ghost's cell:
// 0 reachable, 1 not reachable, 2 the ghost's own cell. One step up, down, left or right.
inline constexpr int32 PatternSize = 3;
inline constexpr int32 MovementPattern[PatternSize][PatternSize] = {{1, 0, 1}, {0, 2, 0}, {1, 0, 1}};
// Where the pattern's entry in row I, column J falls when it is laid around a ghost at Ghost.
FPosition PatternPosition(FPosition Ghost, int32 I, int32 J);
// The entry of the pattern laid around a ghost at Ghost that falls on At; 1 outside the pattern.
int32 PatternEntry(FPosition Ghost, FPosition At);

// What the rules read of one position of the board.
struct FSquare
{
    bool bExists = false; // a square stands there (false off the board)
    FPosition At;
    int32 Type = SQ_Dummy;
    EItemTypeOnSquare Mark = EItemTypeOnSquare::NONE;
    bool bGhost = false; // a ghost stands there
    int32 GhostOwner = -1;
    int32 GhostColor = Blue;
    EItemTypeOnGhost GhostMark = EItemTypeOnGhost::NONE;
};

// A ghost about to step: its owner, its colour and its owner's seat.
struct FMover
{
    int32 PlayerId = -1;
    int32 Color = Blue;
    bool bPlayer1 = true;
};

// Why the rules refuse a square, a move or a command; None when they allow it.
enum class ERefusal : uint8
{
    None,
    NoSquare,           // off the board, or a square id that names no square
    Filler,             // a filler square: no ghost enters it
    NotNeighbour,       // outside the movement pattern: not one step up, down, left or right
    OwnGhost,           // one of the mover's own ghosts stands there
    OwnGoal,            // the goal on the mover's own side
    OpponentGoalForRed, // the goal the mover would win on, for a red ghost
    Prohibited,         // a square under Prohibit
    NoGhost,            // no ghost there, or a ghost id that names no ghost
    NotOwnGhost,        // the ghost is another player's
    SameGhost,          // an exchange of a ghost with itself
    ArrangementOver,    // an exchange after the player's first move
    NotTheirTurn,       // a move or an item out of turn
    UnknownItem,        // an item type outside 0 to 7
    NotField,           // a square the item cursor does not go to (filler or goal)
    Occupied,           // Warp and Prohibit need an empty square
    Marked,             // Warp and Prohibit need a square without a mark
    Unmarked,           // Dispel needs a marked square
    MarkRefused,        // Sacrifice on a spied ghost, Spy on a sacrificed one
    ItemBeingAimed,     // an item chosen while another is being aimed: one at a time
    MatchOver,          // an item chosen after the end of the match
};
// The reason's name for notices ("prohibited", "not a neighbour").
const char* RefusalName(ERefusal Why);

// Whether player PlayerId may select the ghost on At: one of its own ghosts stands there.
ERefusal SelectRefusal(const FSquare& At, int32 PlayerId);
// Where the free cursor may stand (choosing a ghost, or the other ghost of an exchange): not off
// the board, not on a filler, not on the own side's goal. The other side's goal may be entered.
ERefusal FreeCursorRefusal(const FSquare& Target, bool bPlayer1);
// Why the mover may not step onto Target, its movement pattern aside, tested in this order: no
// square, a filler, one of its own ghosts, its own side's goal, for a red ghost the goal it would
// win on, a prohibited square. An opponent's ghost there is a capture and allowed.
ERefusal EntryRefusal(const FSquare& Target, const FMover& Mover);
// The move cursor's rule for a candidate on which the pattern entry PatternEntry lies: outside the
// pattern it is skipped; on the ghost's own cell (2) the ghost standing there does not count.
ERefusal CursorRefusal(int32 PatternEntry, const FSquare& Target, const FMover& Mover);
// A move of player PlayerId on seat bPlayer1 from From to To: From holds one of its ghosts and To
// is a cell that ghost may reach (what the move cursor lets it choose).
ERefusal MoveRefusal(const FSquare& From, const FSquare& To, int32 PlayerId, bool bPlayer1);

// The moves made so far, by seat: whose turn it is, and whether a seat's arrangement is over.
struct FMoveRecord
{
    int32 MovesByPlayer1 = 0;
    int32 MovesByPlayer2 = 0;
    bool bLastByPlayer1 = false;

    void Add(bool bPlayer1);
    bool HasMoved(bool bPlayer1) const { return (bPlayer1 ? MovesByPlayer1 : MovesByPlayer2) > 0; }
    // Player 1 moves first; then the seats take turns.
    bool IsTurnOf(bool bPlayer1) const;
};

// An exchange during the arrangement by player PlayerId on seat bPlayer1: two of its own ghosts,
// before its first move.
ERefusal ExchangeRefusal(const FSquare& A, const FSquare& B, int32 PlayerId, bool bPlayer1, const FMoveRecord& Moves);

// Where an item's cursor may stand: a square of the field (plain or start), not a filler or a goal.
ERefusal ItemCursorRefusal(const FSquare& Target);

// The target an item's use names: nothing for Steal and Visualize; a square for Warp, Prohibit and
// Dispel; one of the user's own ghosts for Tie, Sacrifice and Spy.
enum class EItemTarget : uint8
{
    None,
    Square,
    OwnGhost,
};
// None for a value outside 0 to 7.
EItemTarget TargetOf(int32 ItemType);
// Whether the item accepts Target (the square named, or the one the named ghost stands on) for a
// use by player UserId: Warp and Prohibit an empty field square without a mark, Dispel a marked
// square, Tie any of the user's ghosts, Sacrifice one without Spy, Spy one without Sacrifice.
ERefusal ItemTargetRefusal(int32 ItemType, const FSquare& Target, int32 UserId);

// Captures. The capturer takes a ghost of Color from its owner: a blue one adds to the capturer's
// KillBlueNum and the owner's DeathBlueNum, a red one to KillRedNum and DeathRedNum; other colour
// codes count nothing. TScore is any record with those four counters (a score actor).
template<typename TScore>
void CountCapture(int32 Color, TScore* Capturer, TScore* Owner)
{
    if (!IsCounted(Color))
        return;
    const bool bBlue = Color == Blue;
    if (Capturer)
        ++(bBlue ? Capturer->KillBlueNum : Capturer->KillRedNum);
    if (Owner)
        ++(bBlue ? Owner->DeathBlueNum : Owner->DeathRedNum);
}

// The standard library's uniform shuffle, used for the colours and by the battle AI: for each
// position k from the second to the last, entry k swaps with one drawn uniformly from 0 to k.
template<typename TList, typename TGenerator>
void Shuffle(TList& List, TGenerator& Generator)
{
    for (std::size_t K = 1; K < List.size(); ++K)
    {
        std::uniform_int_distribution<std::size_t> Pick(0, K);
        std::swap(List[K], List[Pick(Generator)]);
    }
}

// The win: WinKillBlue blue captures, or WinDeathRed red ghosts lost (by default four of each), or a
// blue ghost on a goal of the player's goal type.
inline constexpr int32 DefaultWinKillBlue = 4;
inline constexpr int32 DefaultWinDeathRed = 4;
// Why a player wins, in the order the end of the game tests it.
enum class EWin : uint8
{
    None,
    TookBlue, // WinKillBlue of the other's blue ghosts taken
    LostRed,  // WinDeathRed of the own red ghosts lost
    Goal,     // a blue ghost on a goal of the player's goal type
};
// The win by the counters: TookBlue, else LostRed, else None.
constexpr EWin CountWin(int32 KillBlue, int32 DeathRed, int32 WinKillBlue, int32 WinDeathRed)
{
    return KillBlue >= WinKillBlue ? EWin::TookBlue : DeathRed >= WinDeathRed ? EWin::LostRed : EWin::None;
}
// The win on a goal: a blue ghost of the player on a square of the player's goal type.
bool WinsOnGoal(const FSquare& Goal, int32 PlayerId, int32 GoalType);
// The reach of a ghost orthogonally next to a square of its player's goal type: GoalBlue or GoalRed
// by its colour; None for a ghost that is not next to one or is neither blue nor red.
EReachReason GoalReach(const FSquare& Ghost, const FSquare& Goal, int32 GoalType);
// The reach by the counters: exactly one blue capture short (GetBlue), else at most one red loss
// short (GetRed); None otherwise.
EReachReason CountReach(int32 KillBlue, int32 DeathRed, int32 WinKillBlue, int32 WinDeathRed);
} // namespace BoardRules
