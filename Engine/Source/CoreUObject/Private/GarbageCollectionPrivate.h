#pragma once
#include "Object.h"

namespace UE::GC::Private
{
UObject* ObjectAt(int32 Index); // the object in that slot of the table, or null
} // namespace UE::GC::Private
