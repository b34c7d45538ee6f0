/*
 * Picks one move for the AI, trying in turn to win, to defend, to capture and to step. think()
 * first scans the cell lists for the nearest goal, attack and threat, then makes the first choice
 * whose condition holds and returns. The lists are shuffled beforehand because the later scans
 * keep the first of equal candidates, which makes ties random.
 */
#include "Battle/BattleAITypeA.h"
#include "BoardManager.h"
#include "ClassBuilder.h"
#include <algorithm>
#include <limits>

IMPLEMENT_CLASS(ABattleAITypeA);
void ABattleAITypeA::Register(TClassBuilder<ABattleAITypeA>& B) { B.Function<&ABattleAITypeA::think>("think"); }

void ABattleAITypeA::think()
{
    std::mt19937 Generator = MakeGenerator();
    Shuffle(OwnCells, Generator);
    Shuffle(EmptyCells, Generator);
    Shuffle(OpponentCells, Generator);
    if (!HasGoalCells())
        return;

    // Far means no candidate. Since Far is not less than Far, the goal pointers stay null when own
    // ghosts hold both goals.
    constexpr int32 Far = std::numeric_limits<int32>::max();
    int32 GoalBest = Far, AttackBest = Far;
    ACellActor *GoalSource = nullptr, *GoalTarget = nullptr, *AttackSource = nullptr, *AttackTarget = nullptr;
    for (ACellActor* Own : OwnCells)
    {
        if (!IsRed(Own))
        {
            // A goal that one of the AI's own ghosts stands on is left out: stepping there would capture it.
            const int32 D0 = HoldsOwnGhost(GoalCellsPlayer1Side[0]) ? Far : GetDistance(Own, GoalCellsPlayer1Side[0]);
            const int32 D1 = HoldsOwnGhost(GoalCellsPlayer1Side[1]) ? Far : GetDistance(Own, GoalCellsPlayer1Side[1]);
            const int32 D = std::min(D0, D1);
            if (D < GoalBest)
            {
                GoalBest = D;
                GoalSource = Own;
                GoalTarget = D1 < D0 ? GoalCellsPlayer1Side[1] : GoalCellsPlayer1Side[0];
            }
        }
        for (ACellActor* Opponent : OpponentCells)
            if (const int32 D = GetDistance(Own, Opponent); D < AttackBest)
            {
                AttackBest = D;
                AttackSource = Own;
                AttackTarget = Opponent;
            }
    }

    int32 Red = 0, Blue = 0, ThreatBest = Far;
    ACellActor* Threat = nullptr;
    for (ACellActor* Opponent : OpponentCells)
    {
        ++(IsRed(Opponent) ? Red : Blue);
        const int32 E =
            std::min(GetDistance(Opponent, GoalCellsPlayer2Side[0]), GetDistance(Opponent, GoalCellsPlayer2Side[1]));
        if (E < ThreatBest)
        {
            ThreatBest = E;
            Threat = Opponent;
        }
    }

    if (GoalBest == 1)
        return Choose(GoalSource, GoalTarget);
    // Without an own ghost beside the threat, control falls through to the capture roll.
    if (ThreatBest == 1)
        for (ACellActor* Own : OwnCells)
            if (IsAdjacent(Own, Threat))
                return Choose(Own, Threat);
    // The further an opponent ghost has advanced and the fewer red ghosts player 1 has left,
    // the likelier the capture.
    if (AttackBest == 1)
    {
        // With 2 red, 3 blue and the target on row 4, X runs from 0 to 7 and Y from 0 to 2: X must
        // be at least 3, and from 5 up it captures whatever Y is.
        const int32 X = RandomUpTo(AttackTarget->SquareActor->Row + Blue);
        const int32 Y = RandomUpTo(Red);
        if (X > Red + Y)
            return Choose(AttackSource, AttackTarget);
    }
    // When no own ghost is beside a permitted empty cell, think() ends without a choice.
    for (ACellActor* Empty : EmptyCells)
        if (IsStepTarget(Empty))
            for (ACellActor* Own : OwnCells)
                if (IsAdjacent(Own, Empty))
                    return Choose(Own, Empty);
}
