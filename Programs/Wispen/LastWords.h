#pragma once
#include "CoreTypes.h"
#include <string>

// How a run ended, told in one line once the terminal is given back: the match's result with
// its reason, or what stopped the run, with the exit code when it is not 0.
struct FRunEnding
{
    int32 ExitCode = 0;
    std::string Result; // the match's result with its reason ("You win: ..."), or empty
    std::string Reason; // why the run ended otherwise ("You left the match", a failure)
};

std::string LastWords(const FRunEnding& Ending);
