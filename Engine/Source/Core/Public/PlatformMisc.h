#pragma once
#include "Containers.h"
#include "CoreTypes.h"

namespace FPlatformMisc
{
// Milliseconds since the system started.
uint64 GetTickCount64();
// The hardware address of the first network adapter that has one (loopback aside); empty when none.
TArray<uint8> GetMacAddress();
} // namespace FPlatformMisc
