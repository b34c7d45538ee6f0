#pragma once
#include "CoreTypes.h"
#include <string>
#include <vector>

// The executable's options: the one table that the help prints, that the README repeats, and
// that the checks at start read. Other named values pass unchecked: the engine's command line
// carries them for content.
namespace WispenOptions
{
enum class EValue : uint8
{
    None,        // a flag
    WholeNumber, // from Min to Max
    Endpoint,    // host:port, a port from 1 to 65535, a host that resolves
    Choice,      // one of Choices, separated by '|'
    Text,        // letters, digits and punctuation, no blanks or control characters
    Seconds,     // a decimal number of seconds, 0 or more
    Shift,       // a decimal number of seconds with an optional sign
};

struct FOption
{
    std::string Shown; // as the help and the README show it: "-frames=N"
    std::string Name;  // as the game reads it: "-frames=", or "PhotonTimeoutMs=" (no dash); empty for a flag
    EValue Value = EValue::None;
    int64 Min = 0, Max = 0;
    std::string Choices;
    std::string Meaning;
};

const std::vector<FOption>& Table();
// The table's row of the option the game reads as Name ("-frames="); it must be there.
const FOption& Row(const std::string& Name);
// -h, --help or -help is on the command line.
bool WantsHelp(const char* CommandLine);
// The usage and the table of options, one option a line.
std::string Help();

// Every option of the table that takes a value holds a well-formed one, in each argument and on
// the command line as the game reads it; false with Error naming the option otherwise.
bool Check(int Argc, const char* const* Argv, const char* CommandLine, std::string& Error);

// A whole-number option such as "-frames=": Out is Default when the command line does not
// hold it; false with Error set when its value is not a whole number from Min to Max.
bool ReadWholeNumber(const char* CommandLine, const char* Name, int64 Min, int64 Max, int64 Default, int64& Out,
                     std::string& Error);
// The same for an option of the table, with its range.
bool ReadWholeNumber(const char* CommandLine, const FOption& Option, int64 Default, int64& Out, std::string& Error);
} // namespace WispenOptions
