#pragma once

#include <cstddef>
#include <cstdint>

// The SHA-1 compression function over whole 64-byte blocks, in a portable form
// and, on x86-64 CPUs with the SHA extensions, a hardware form. The active one
// is chosen from the CPU on first use; tests and benchmarks may select either.
namespace Sha1Compress
{
using Function = void (*)(std::uint32_t* state, const std::uint8_t* blocks, std::size_t blockCount);

void portable(std::uint32_t* state, const std::uint8_t* blocks, std::size_t blockCount);

// Null when this build or this CPU has no SHA extensions.
Function hardware();

Function active();
// For tests and benchmarks; not meant to race with hashing on other threads.
void select(Function function);
} // namespace Sha1Compress
