#pragma once
#include "UnrealString.h"

// The process command line (without the program name).
namespace FCommandLine
{
void Set(const TCHAR* NewCommandLine);
const TCHAR* Get();
// Joins argv[1..] with blanks, quoting arguments that hold blanks.
FString BuildFromArgs(int Argc, const char* const* Argv);
} // namespace FCommandLine

namespace FParse
{
// Finds Match in Stream (case-insensitive, at the start or after a character that is not
// a letter or digit) and reads the value right after it. Returns false when Match does not occur.
bool Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator = true);
bool Param(const TCHAR* Stream, const TCHAR* Param); // "-Param" as a whole word
} // namespace FParse
