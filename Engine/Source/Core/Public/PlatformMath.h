#pragma once
// Header-only, so that engine-free code (the plug-in's OAuth primitives) shares it.
#include <cstdint>
#include <cstdlib>

namespace FPlatformMath
{
// The platform's random draw: 0 to 32767, whatever the C library's RAND_MAX. RandInit seeds it
// (as std::srand does, which seeds the same generator).
constexpr int32_t RandMax = 32767;
inline int32_t Rand() { return static_cast<int32_t>(int64_t(std::rand()) * (RandMax + 1) / (int64_t(RAND_MAX) + 1)); }
inline void RandInit(uint32_t Seed) { std::srand(Seed); }
} // namespace FPlatformMath
