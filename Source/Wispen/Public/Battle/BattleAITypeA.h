#pragma once
#include "Battle/BattleAIBase.h"

// Chooses by distances: a winning goal step, a capture of a ghost next to the own goals, a
// capture gated by chance, else any step.
class ABattleAITypeA : public ABattleAIBase
{
    UCLASS_BODY(ABattleAITypeA, ABattleAIBase)

public:
    void think() override;
};
