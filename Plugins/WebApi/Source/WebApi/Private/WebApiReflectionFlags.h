#pragma once
#include "ObjectMacros.h"

// Flags the plug-in's reflection tables share.
namespace WebApiFlags
{
constexpr EPropertyFlags VisibleReadOnly = CPF_VisibleAnywhere | CPF_BlueprintReadOnly;
constexpr EFunctionFlags Pure = FUNC_BlueprintPure | FUNC_Public;
constexpr EFunctionFlags Callable = FUNC_BlueprintCallable | FUNC_Public;
} // namespace WebApiFlags
