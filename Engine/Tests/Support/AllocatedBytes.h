#pragma once
#include <cstddef>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define WISPEN_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WISPEN_TEST_ASAN 1
#endif
#endif
#ifdef WISPEN_TEST_ASAN
// The sanitizer runtime's count (GCC ships no header declaring it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// Bytes the program holds from the allocator now, as the allocator counts them (not the
// resident size): glibc's bytes in use over every arena and in mapped chunks, or, under
// AddressSanitizer, its allocator's own count of bytes allocated and not freed.
inline size_t AllocatedBytes()
{
#ifdef WISPEN_TEST_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 Info = mallinfo2();
    return Info.uordblks + Info.hblkhd;
#endif
}

// Growth since construction, in bytes (negative when memory was given back).
class FAllocatedBytesSince
{
public:
    FAllocatedBytesSince() : Start(AllocatedBytes()) {}
    long long Growth() const { return static_cast<long long>(AllocatedBytes()) - static_cast<long long>(Start); }

private:
    size_t Start;
};
