#pragma once
#include "ClassBuilder.h"
#include "ContentClass.h"
#include "Delegates.h"
#include "Enum.h"
#include "Modules.h"
#include "Struct.h"

// Engine start and stop of the object system.
namespace UE::ObjectSystem
{
// Builds every registered class parent-first, runs the content definitions and makes the
// class default objects. Safe to call more than once.
void Initialize();
bool IsInitialized();
// Destroys every object still alive (the end of the process, or a test's clean slate).
void DestroyAllObjects();
} // namespace UE::ObjectSystem
