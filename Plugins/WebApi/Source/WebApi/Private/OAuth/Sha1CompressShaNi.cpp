// The compression function on the x86 SHA extensions, compiled for them by
// function attributes only, so the rest of the build runs on any x86-64.
#include "Sha1Compress.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <cpuid.h>
#include <immintrin.h>

namespace Sha1Compress
{
namespace
{
// The compilers accept these intrinsics only in functions built for the matching target, so the
// helpers carry the attribute as well as the main function.
#define WISPEN_SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))

// The next message group from the four before it.
WISPEN_SHA_TARGET inline __m128i nextGroup(__m128i g0, __m128i g1, __m128i g2, __m128i g3)
{
    // With g0 holding words t-16 to t-13, the first intrinsic combines words t-16 and t-14, the
    // xor adds t-8, and the last one adds t-3 and rotates by one. The first call thus makes words
    // 16 to 19 from words 0 to 15.
    return _mm_sha1msg2_epu32(_mm_xor_si128(_mm_sha1msg1_epu32(g0, g1), g2), g3);
}

// Four steps: e is rebuilt from the state four steps back, then abcd advances.
template<int Round>
WISPEN_SHA_TARGET inline void fourSteps(__m128i& abcd, __m128i& previous, __m128i group)
{
    // The a of four steps ago, rotated by 30, is the present e; the intrinsic derives it from
    // previous and adds it to the first word of the group.
    const __m128i e = _mm_sha1nexte_epu32(previous, group);
    // Saved before abcd advances, since the next call derives its e from this value.
    previous = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, e, Round);
}

// Reads and writes five state words and accepts blocks at any alignment. It may run only on a CPU
// that cpuHasShaExtensions() has approved.
WISPEN_SHA_TARGET void compressShaNi(std::uint32_t* state, const std::uint8_t* blocks, std::size_t blockCount)
{
    // Big-endian words, and the group's first word in the high lane.
    const __m128i order = _mm_set_epi64x(0x0001020304050607LL, 0x08090A0B0C0D0E0FLL);
    // 0x1B reverses the four lanes, because the intrinsics expect a in the highest lane while
    // state[0] loads into the lowest.
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e0 = _mm_set_epi32(int(state[4]), 0, 0, 0);

    for (; blockCount != 0; --blockCount, blocks += 64)
    {
        // Kept for the addition at the end of the block, where SHA-1 adds the old state to the new
        // one.
        const __m128i abcdSaved = abcd;
        const __m128i e0Saved = e0;
        const auto* p = reinterpret_cast<const __m128i*>(blocks);
        __m128i g0 = _mm_shuffle_epi8(_mm_loadu_si128(p), order);
        __m128i g1 = _mm_shuffle_epi8(_mm_loadu_si128(p + 1), order);
        __m128i g2 = _mm_shuffle_epi8(_mm_loadu_si128(p + 2), order);
        __m128i g3 = _mm_shuffle_epi8(_mm_loadu_si128(p + 3), order);

        __m128i previous = abcd;
        // The first group takes e by plain addition, as e0 already holds the finished value and
        // must not be rotated again.
        abcd = _mm_sha1rnds4_epu32(abcd, _mm_add_epi32(e0, g0), 0);
        fourSteps<0>(abcd, previous, g1);
        fourSteps<0>(abcd, previous, g2);
        fourSteps<0>(abcd, previous, g3);
        // Twenty steps per round, four per group: groups 4 to 19 in a rolling window.
        g0 = nextGroup(g0, g1, g2, g3);
        fourSteps<0>(abcd, previous, g0);
        g1 = nextGroup(g1, g2, g3, g0);
        // Group 5 starts with word 20, where the second round function and constant begin. The
        // template argument likewise changes at groups 10 and 15, and group n sits in the variable
        // numbered n modulo 4.
        fourSteps<1>(abcd, previous, g1);
        g2 = nextGroup(g2, g3, g0, g1);
        fourSteps<1>(abcd, previous, g2);
        g3 = nextGroup(g3, g0, g1, g2);
        fourSteps<1>(abcd, previous, g3);
        g0 = nextGroup(g0, g1, g2, g3);
        fourSteps<1>(abcd, previous, g0);
        g1 = nextGroup(g1, g2, g3, g0);
        fourSteps<1>(abcd, previous, g1);
        g2 = nextGroup(g2, g3, g0, g1);
        fourSteps<2>(abcd, previous, g2);
        g3 = nextGroup(g3, g0, g1, g2);
        fourSteps<2>(abcd, previous, g3);
        g0 = nextGroup(g0, g1, g2, g3);
        fourSteps<2>(abcd, previous, g0);
        g1 = nextGroup(g1, g2, g3, g0);
        fourSteps<2>(abcd, previous, g1);
        g2 = nextGroup(g2, g3, g0, g1);
        fourSteps<2>(abcd, previous, g2);
        g3 = nextGroup(g3, g0, g1, g2);
        fourSteps<3>(abcd, previous, g3);
        g0 = nextGroup(g0, g1, g2, g3);
        fourSteps<3>(abcd, previous, g0);
        g1 = nextGroup(g1, g2, g3, g0);
        fourSteps<3>(abcd, previous, g1);
        g2 = nextGroup(g2, g3, g0, g1);
        fourSteps<3>(abcd, previous, g2);
        g3 = nextGroup(g3, g0, g1, g2);
        fourSteps<3>(abcd, previous, g3);

        // Derives the final e from the state before the last four steps and adds the e from the
        // start of the block in the same instruction.
        e0 = _mm_sha1nexte_epu32(previous, e0Saved);
        abcd = _mm_add_epi32(abcd, abcdSaved);
    }

    // Puts the lanes back in memory order, with a in state[0].
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = std::uint32_t(_mm_extract_epi32(e0, 3));
}

#undef WISPEN_SHA_TARGET

// Carries no target attribute, as it has to run on CPUs without the extensions.
bool cpuHasShaExtensions()
{
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return false;
    // Both flags are read out before the next query overwrites ecx.
    const bool ssse3 = ecx & bit_SSSE3;
    const bool sse41 = ecx & bit_SSE4_1;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx))
        return false;
    // Bit 29 of EBX in CPUID leaf 7 reports the SHA extensions.
    const bool sha = ebx & (1u << 29);
    return ssse3 && sse41 && sha;
}
} // namespace

Function hardware()
{
    // The CPU is queried once, and later calls reuse the answer.
    static const bool available = cpuHasShaExtensions();
    return available ? compressShaNi : nullptr;
}
} // namespace Sha1Compress

#else

namespace Sha1Compress
{
// On other platforms or compilers, null makes detect() settle on the portable form.
Function hardware() { return nullptr; }
} // namespace Sha1Compress

#endif
