#pragma once
#include "World.h"

namespace WispenContent
{
// The level the executable plays: the anchor, the managers, offline against the battle AI.
FLevelDescription MakeDefaultLevel();
} // namespace WispenContent
