/*
 * Counts the bytes held through operator new and their peak. Every replaced new goes through
 * Allocate and Counted, every replaced delete through Release, and all share three atomic
 * counters, so allocations on different threads are counted together. A measurement calls MarkPeak
 * first and reads PeakSinceMark afterwards. With WISPEN_TEST_ASAN defined the operators are left
 * out and the counters stay at zero.
 */
#include "AllocationCount.h"
#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Constant-initialised, so the counters are ready for allocations made by the constructors of
// other static objects.
std::atomic<long long> GHeld{0}, GPeak{0}, GAtMark{0};
} // namespace

long long AllocationCount::Held() { return GHeld.load(); }

void AllocationCount::MarkPeak()
{
    // The peak is set from the stored mark, not from a second read of GHeld, so both start from
    // the same number even if another thread allocates in between.
    GAtMark = GHeld.load();
    GPeak = GAtMark.load();
}

long long AllocationCount::PeakSinceMark() { return GPeak.load() - GAtMark.load(); }

#ifndef WISPEN_TEST_ASAN
namespace
{
// Counts the usable size of the block, not the size asked for, because Release can ask for the
// same number again from the pointer alone. A null pointer passes through uncounted.
void* Counted(void* P)
{
    if (P)
    {
        const long long Now = GHeld += static_cast<long long>(malloc_usable_size(P));
        // A failed exchange reloads Peak, so the loop ends once this thread has stored Now or
        // another has stored a peak at least as high.
        for (long long Peak = GPeak.load(); Now > Peak && !GPeak.compare_exchange_weak(Peak, Now);)
        {}
    }
    return P;
}
void Release(void* P) noexcept
{
    if (P)
    {
        // The size has to be read before the block is freed.
        GHeld -= static_cast<long long>(malloc_usable_size(P));
        std::free(P);
    }
}
// A size of 0 becomes 1 so that success gives a real block. aligned_alloc gets a multiple of the
// alignment: 100 bytes at alignment 64 are rounded up to 128.
void* Allocate(std::size_t Size, std::size_t Alignment = 0)
{
    const std::size_t Bytes = Size ? Size : 1;
    return Counted(Alignment > alignof(std::max_align_t)
                       ? std::aligned_alloc(Alignment, (Bytes + Alignment - 1) / Alignment * Alignment)
                       : std::malloc(Bytes));
}
void* AllocateOrThrow(std::size_t Size, std::size_t Alignment = 0)
{
    if (void* P = Allocate(Size, Alignment))
        return P;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t Size) { return AllocateOrThrow(Size); }
void* operator new[](std::size_t Size) { return AllocateOrThrow(Size); }
void* operator new(std::size_t Size, std::align_val_t A) { return AllocateOrThrow(Size, std::size_t(A)); }
void* operator new[](std::size_t Size, std::align_val_t A) { return AllocateOrThrow(Size, std::size_t(A)); }
// The nothrow forms call Allocate directly and so return null on failure.
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept { return Allocate(Size); }
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept { return Allocate(Size); }
void* operator new(std::size_t Size, std::align_val_t A, const std::nothrow_t&) noexcept
{
    return Allocate(Size, std::size_t(A));
}
void* operator new[](std::size_t Size, std::align_val_t A, const std::nothrow_t&) noexcept
{
    return Allocate(Size, std::size_t(A));
}
// Size and alignment arguments can be ignored: free takes blocks from malloc and aligned_alloc
// alike, and Release gets the size from the block.
void operator delete(void* P) noexcept { Release(P); }
void operator delete[](void* P) noexcept { Release(P); }
void operator delete(void* P, std::size_t) noexcept { Release(P); }
void operator delete[](void* P, std::size_t) noexcept { Release(P); }
void operator delete(void* P, std::align_val_t) noexcept { Release(P); }
void operator delete[](void* P, std::align_val_t) noexcept { Release(P); }
void operator delete(void* P, std::size_t, std::align_val_t) noexcept { Release(P); }
void operator delete[](void* P, std::size_t, std::align_val_t) noexcept { Release(P); }
void operator delete(void* P, const std::nothrow_t&) noexcept { Release(P); }
void operator delete[](void* P, const std::nothrow_t&) noexcept { Release(P); }
void operator delete(void* P, std::align_val_t, const std::nothrow_t&) noexcept { Release(P); }
void operator delete[](void* P, std::align_val_t, const std::nothrow_t&) noexcept { Release(P); }
#endif
