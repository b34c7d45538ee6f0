#pragma once
#include "CoreTypes.h"
#include <string>

namespace WispenOptions
{
// A whole-number option such as "-frames=": Out is Default when the command line does not
// hold it; false with Error set when its value is not a whole number from Min to Max.
bool ReadWholeNumber(const char* CommandLine, const char* Name, int64 Min, int64 Max, int64 Default, int64& Out,
                     std::string& Error);
} // namespace WispenOptions
