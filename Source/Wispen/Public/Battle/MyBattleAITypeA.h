#pragma once
#include "Battle/BattleAIBase.h"

// Plays with the base rule.
class AMyBattleAITypeA : public ABattleAIBase
{
    UCLASS_BODY(AMyBattleAITypeA, ABattleAIBase)
};
