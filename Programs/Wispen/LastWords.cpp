#include "LastWords.h"
#include "TerminalText.h"

// A failure names its exit code; a result played to its end stands even when the player quit
// afterwards. The reason may hold a server's text: it is shown safely.
std::string LastWords(const FRunEnding& E)
{
    if (E.ExitCode != 0)
        return "Wispen: " + TerminalText::Visible(E.Reason) + " (exit " + std::to_string(E.ExitCode) + ")";
    return "Wispen: " + TerminalText::Visible(E.Result.empty() ? E.Reason : E.Result);
}
