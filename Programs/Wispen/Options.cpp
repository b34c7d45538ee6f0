#include "Options.h"
#include "CommandLine.h"
#include <cerrno>
#include <cstdlib>

bool WispenOptions::ReadWholeNumber(const char* CommandLine, const char* Name, int64 Min, int64 Max, int64 Default,
                                    int64& Out, std::string& Error)
{
    Out = Default;
    FString Text;
    if (!FParse::Value(CommandLine, Name, Text))
        return true;
    const std::string Value(*Text);
    errno = 0;
    char* End = nullptr;
    const long long N = std::strtoll(Value.c_str(), &End, 10);
    const bool bDigits = !Value.empty() && Value.find_first_not_of("+-0123456789") == std::string::npos;
    const std::string Range = "a whole number from " + std::to_string(Min) + " to " + std::to_string(Max);
    if (!bDigits || End == Value.c_str() || *End != '\0')
    {
        Error = std::string(Name) + Value + " is not a whole number: " + Name + " takes " + Range;
        return false;
    }
    if (errno == ERANGE || N < Min || N > Max)
    {
        Error = std::string(Name) + Value + " is out of range: " + Name + " takes " + Range;
        return false;
    }
    Out = N;
    return true;
}
