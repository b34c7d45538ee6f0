#pragma once
#include "ClassBuilder.h"
#include "ContentClass.h"
#include "Delegates.h"
#include "Enum.h"
#include "GarbageCollection.h"
#include "Modules.h"
#include "Struct.h"

// Engine start and stop of the object system.
namespace UE::ObjectSystem
{
// Builds every registered class parent-first, runs the content definitions and makes the
// class default objects. Safe to call more than once.
void Initialize();
bool IsInitialized();
} // namespace UE::ObjectSystem

// Frees every object that the roots no longer reach (see GarbageCollection.h). Called during a
// frame or off the game thread, it runs at the end of the frame instead.
void CollectGarbage();
