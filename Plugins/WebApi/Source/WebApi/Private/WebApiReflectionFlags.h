#pragma once
#include "ObjectMacros.h"

// Flags the plug-in's reflection tables share.
namespace WebApiFlags
{
constexpr uint64 VisibleReadOnly = CPF_VisibleAnywhere | CPF_BlueprintReadOnly;
constexpr uint32 Pure = FUNC_BlueprintPure | FUNC_Public;
constexpr uint32 Callable = FUNC_BlueprintCallable | FUNC_Public;
} // namespace WebApiFlags
