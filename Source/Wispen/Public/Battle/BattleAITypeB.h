#pragma once
#include "Battle/BattleAITypeA.h"

// Win at once, defend the own goals, capture by chance, advance toward the goals it wins on,
// else step where no opponent can capture, else any step.
class ABattleAITypeB : public ABattleAITypeA
{
    UCLASS_BODY(ABattleAITypeB, ABattleAITypeA)

private:
    void think() override;

    // Per board position: the own and the opponent ghosts' cells next to it.
    struct FNeighbours
    {
        TArray<ACellActor*> Own;
        TArray<ACellActor*> Opponent;
    };
    using FNeighbourMap = TMap<const ACellActor*, FNeighbours>;

    FNeighbourMap BuildNeighbourMap() const;
    static bool HasOpponentNeighbour(const FNeighbourMap& Map, const ACellActor* Cell);
    bool TryWin();
    bool TryDefend(const FNeighbourMap& Map);
    bool TryCapture(const FNeighbourMap& Map);
    bool TryAdvance(const FNeighbourMap& Map);
    // A blue ghost steps only where no opponent stands next to the target unless bAnyStep.
    bool TryStep(const FNeighbourMap& Map, bool bAnyStep);
};
