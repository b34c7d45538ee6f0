#pragma once
#include "AllocatedBytes.h"

// Exact counts of the bytes held through operator new: this test binary replaces the global
// operator new and delete with counting ones (outside AddressSanitizer builds, whose own
// allocator keeps its checks there). They cover C++ allocations only, the containers of the
// engine included; libcurl's own buffers come from malloc.
namespace AllocationCount
{
constexpr bool bCounting =
#ifdef WISPEN_TEST_ASAN
    false;
#else
    true;
#endif
long long Held();          // bytes held now
void MarkPeak();           // the peak starts again from what is held now
long long PeakSinceMark(); // the peak over what was held at the mark
} // namespace AllocationCount
