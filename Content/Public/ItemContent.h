#pragma once
#include "Class.h"

namespace WispenContent
{
// The default level's item manager, configured with its eight item classes.
UClass* ItemManagerClass();
} // namespace WispenContent
