#pragma once
#include "AllocatedBytes.h"

// The most bytes held through operator new at once since a mark: this test binary replaces the
// global operator new and delete with counting ones (outside AddressSanitizer builds, whose own
// allocator keeps its checks there). The counts cover C++ allocations only, the containers of
// the engine included; libcurl's own buffers come from malloc.
namespace AllocationPeak
{
constexpr bool bCounting =
#ifdef WISPEN_TEST_ASAN
    false;
#else
    true;
#endif
void Mark();           // the peak starts again from what is held now
long long SinceMark(); // the peak over what was held at the mark
} // namespace AllocationPeak
