/*
 * Registers the class without adding properties, functions or events.
 */
#include "Battle/MyBattleAITypeA.h"
#include "ClassBuilder.h"

IMPLEMENT_CLASS(AMyBattleAITypeA);
void AMyBattleAITypeA::Register(TClassBuilder<AMyBattleAITypeA>&) {}
