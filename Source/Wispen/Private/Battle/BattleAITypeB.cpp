/*
 * Chooses the AI's move by running a fixed list of tactics, from winning at once down to a step
 * that may expose a ghost. Each tactic either calls Choose and returns true, which ends the turn's
 * search, or returns false and leaves the board to the next one. They share a neighbour map built
 * once from the shuffled cell lists, so that "first found" in a tactic amounts to a random pick
 * among equals. TryCapture and TryAdvance also roll numbers, so they can decline a move that is
 * possible.
 */
#include "Battle/BattleAITypeB.h"
#include "BoardGeometry.h"
#include "BoardManager.h"
#include "ClassBuilder.h"
#include <algorithm>

IMPLEMENT_CLASS(ABattleAITypeB);
void ABattleAITypeB::Register(TClassBuilder<ABattleAITypeB>& B)
{
    B.Function<&ABattleAITypeB::think>("think", {}, FUNC_BlueprintCallable | FUNC_Private);
}

namespace
{
int32 Sign(int32 V) { return (V > 0) - (V < 0); }
} // namespace

void ABattleAITypeB::think()
{
    std::mt19937 Generator = MakeGenerator();
    Shuffle(OwnCells, Generator);
    Shuffle(EmptyCells, Generator);
    Shuffle(OpponentCells, Generator);
    if (!HasGoalCells() || !BoardManagerRef)
        return;
    // The map needs BoardManagerRef, so it is built only after the check above. It describes the
    // board before the move and is not updated, which is enough because the search stops at the
    // first choice.
    const FNeighbourMap Map = BuildNeighbourMap();
    // The || chain stops at the first tactic that returns true, so the order here is the order of
    // priority. The careful TryStep comes last in it.
    if (TryWin() || TryDefend(Map) || TryCapture(Map) || TryAdvance(Map) || TryStep(Map, false))
        return;
    // Reached when even the careful step failed; now a blue ghost may also step next to an
    // opponent. If this finds nothing either, no choice is made.
    TryStep(Map, true);
}

// Neighbours right, left, up, down of each ghost, own ghosts first, each in list order.
ABattleAITypeB::FNeighbourMap ABattleAITypeB::BuildNeighbourMap() const
{
    static constexpr int32 Order[4] = {2, 3, 0, 1}; // step codes: right, left, up, down
    FNeighbourMap Map;
    // List is a pointer to member, so the same walk fills either the Own or the Opponent list. The
    // key is the neighbouring cell and the value the ghost's cell: Map[X].Own answers which own
    // ghosts could step onto X.
    auto AddAround = [&](ACellActor* Cell, TArray<ACellActor*> FNeighbours::*List) {
        for (const int32 Step : Order)
        {
            int32 DColumn = 0, DRow = 0;
            BoardGeometry::StepOffset(Step, DColumn, DRow);
            // Steps for which the board has no cell are skipped, so ghosts at the edge simply add
            // fewer entries.
            if (ACellActor* Next =
                    BoardManagerRef->FindCell(Cell->SquareActor->Column + DColumn, Cell->SquareActor->Row + DRow))
                (Map[Next].*List).Add(Cell);
        }
    };
    for (ACellActor* Own : OwnCells)
        AddAround(Own, &FNeighbours::Own);
    for (ACellActor* Opponent : OpponentCells)
        AddAround(Opponent, &FNeighbours::Opponent);
    return Map;
}

bool ABattleAITypeB::HasOpponentNeighbour(const FNeighbourMap& Map, const ACellActor* Cell)
{
    // A cell with no ghost beside it has no entry at all, so a null result means no neighbours.
    const FNeighbours* N = Map.Find(Cell);
    return N && N->Opponent.Num() > 0;
}

// A blue ghost next to a goal it wins on steps onto it.
bool ABattleAITypeB::TryWin()
{
    for (ACellActor* Own : OwnCells)
    {
        if (IsAdjacent(Own, GoalCellsPlayer1Side[0]))
        {
            // Skipping the second goal as well loses nothing, since a red ghost is refused there
            // too.
            if (IsRed(Own))
                continue;
            Choose(Own, GoalCellsPlayer1Side[0]);
            return true;
        }
        if (IsAdjacent(Own, GoalCellsPlayer1Side[1]) && !IsRed(Own))
        {
            Choose(Own, GoalCellsPlayer1Side[1]);
            return true;
        }
    }
    return false;
}

// An opponent ghost next to the AI's own goals is captured when an own ghost stands next to it.
bool ABattleAITypeB::TryDefend(const FNeighbourMap& Map)
{
    for (ACellActor* Opponent : OpponentCells)
    {
        if (!IsAdjacent(Opponent, GoalCellsPlayer2Side[0]) && !IsAdjacent(Opponent, GoalCellsPlayer2Side[1]))
            continue;
        // An opponent without an own ghost beside it is passed over and the next one is tried.
        // Own[0] is the first such ghost in shuffled order.
        if (const FNeighbours* N = Map.Find(Opponent); N && N->Own.Num() > 0)
        {
            Choose(N->Own[0], Opponent);
            return true;
        }
    }
    return false;
}

// X is at most 4 blue + the row and Y + 5 at least 5: a ghost on row 0 or 1 is never captured here.
bool ABattleAITypeB::TryCapture(const FNeighbourMap& Map)
{
    const int32 Red = static_cast<int32>(
        std::count_if(OpponentCells.begin(), OpponentCells.end(), [](const ACellActor* C) { return IsRed(C); }));
    const int32 Blue = OpponentCells.Num() - Red;
    // C is the upper bound of Y: 2 for two reds, 1 for three, 0 for four, but 8 when one red is
    // left, which makes captures much rarer then. With 2 red, 3 blue and a target on row 4, X runs
    // from 4 to 7 and Y from 0 to 2, so only X = 6 with Y = 0, or X = 7 with Y at most 1,
    // captures.
    const int32 C = Red == 1 ? 8 : 4 - Red;
    for (ACellActor* Own : OwnCells)
    {
        const FNeighbours* N = Map.Find(Own);
        if (!N)
            continue;
        for (ACellActor* Opponent : N->Opponent)
        {
            // Both numbers are drawn afresh for each pair, so an opponent beside two own ghosts
            // can be rolled for twice.
            const int32 X = RandomUpTo(Blue) + Opponent->SquareActor->Row;
            const int32 Y = RandomUpTo(C);
            if (X > Y + 5)
            {
                Choose(Own, Opponent);
                return true;
            }
        }
    }
    return false;
}

// Own ghosts nearest the goals they win on are likelier to be tried; each tries one step along
// its column offset, then along its row offset, toward the nearer goal.
bool ABattleAITypeB::TryAdvance(const FNeighbourMap& Map)
{
    struct FKeyed
    {
        ACellActor* Cell;
        int32 Key;
    };
    TArray<FKeyed> ByKey;
    int32 Sum = 0;
    for (ACellActor* Own : OwnCells)
    {
        const int32 Key =
            std::min(GetDistance(Own, GoalCellsPlayer1Side[0]), GetDistance(Own, GoalCellsPlayer1Side[1]));
        ByKey.Add({Own, Key});
        Sum += Key;
    }
    // A stable sort keeps the shuffled order among ghosts at the same distance.
    std::stable_sort(ByKey.begin(), ByKey.end(), [](const FKeyed& A, const FKeyed& B) { return A.Key < B.Key; });

    // Fail moves on to the ghost's other candidate, PassOver gives up on the ghost, and Take makes
    // the move.
    enum class EOutcome
    {
        Fail,
        PassOver,
        Take
    };
    auto Test = [&](const ACellActor* Mover, ACellActor* Candidate) {
        if (!Candidate || !EmptyCells.Contains(Candidate))
            return EOutcome::Fail;
        // Tested before the square itself, so a blue ghost facing an opponent beside its first
        // candidate does not try its second, even if that first square was barred anyway. Red
        // ghosts skip this test.
        if (!IsRed(Mover) && HasOpponentNeighbour(Map, Candidate))
            return EOutcome::PassOver;
        const ASquareActor* Square = Candidate->SquareActor;
        if (BoardRules::IsFiller(Square->SquareType) || BoardRules::IsProhibited(Square->ItemOnSquare))
            return EOutcome::Fail;
        // A distance of 0 or 1 covers the AI's own goals and the cells around them, which
        // advancing ghosts keep clear of.
        for (const ACellActor* OwnGoal : GoalCellsPlayer2Side)
            if (GetDistance(Candidate, OwnGoal) <= 1)
                return EOutcome::Fail;
        if (BoardRules::IsClosedToRed(Square->SquareType, SeatIsPlayer1, Mover->GhostActor->Color))
            return EOutcome::PassOver;
        return EOutcome::Take;
    };

    for (const FKeyed& K : ByKey)
    {
        // A smaller key gives A a higher bound and so a better chance against B. With a sum of 40,
        // a ghost at distance 2 draws A up to 32 and one at distance 5 up to 20, while B goes up
        // to 40 for both.
        const int32 A = RandomUpTo(Sum - 4 * K.Key);
        const int32 B = RandomUpTo(Sum);
        if (A < B)
            continue;
        const ACellActor* Goal =
            GetDistance(K.Cell, GoalCellsPlayer1Side[0]) < GetDistance(K.Cell, GoalCellsPlayer1Side[1])
                ? GoalCellsPlayer1Side[0]
                : GoalCellsPlayer1Side[1];
        // Blue ghosts beside a goal were already moved by TryWin, so this skips red ones.
        if (IsAdjacent(K.Cell, Goal))
            continue;
        const int32 Column = K.Cell->SquareActor->Column, Row = K.Cell->SquareActor->Row;
        // When the ghost is already level with the goal, Sign gives 0 and the candidate is the
        // ghost's own cell. That cell is not empty, so Test fails it and the other axis gets its
        // turn.
        ACellActor* const Candidates[2] = {
            BoardManagerRef->FindCell(Column + Sign(Goal->SquareActor->Column - Column), Row),
            BoardManagerRef->FindCell(Column, Row + Sign(Goal->SquareActor->Row - Row)),
        };
        for (ACellActor* Candidate : Candidates)
        {
            const EOutcome Outcome = Test(K.Cell, Candidate);
            if (Outcome == EOutcome::Take)
            {
                Choose(K.Cell, Candidate);
                return true;
            }
            if (Outcome == EOutcome::PassOver)
                break;
        }
    }
    return false;
}

// Red ghosts never step onto a goal of player 1's side: they do not win there.
bool ABattleAITypeB::TryStep(const FNeighbourMap& Map, bool bAnyStep)
{
    for (ACellActor* Empty : EmptyCells)
    {
        if (!IsStepTarget(Empty))
            continue;
        for (ACellActor* Own : OwnCells)
        {
            if (BoardRules::IsClosedToRed(Empty->SquareActor->SquareType, SeatIsPlayer1, Own->GhostActor->Color))
                continue;
            // Without bAnyStep, only a blue ghost is kept from cells beside an opponent.
            if (IsAdjacent(Own, Empty) && (bAnyStep || IsRed(Own) || !HasOpponentNeighbour(Map, Empty)))
            {
                Choose(Own, Empty);
                return true;
            }
        }
    }
    return false;
}
