/*
 * Holds the table of command-line options and tests the values given for them. Help prints the
 * table and Check walks it, so one row supplies an option's help text, its kind of value and its
 * range. CheckValue picks the test by kind, and a failed test ends in Refuse, which writes the
 * message and returns the false that the callers pass on. ReadWholeNumber runs the same tests on a
 * single option and also delivers the number.
 */
#include "Options.h"
#include "CommandLine.h"
#include "ExitGames/LoadBalancing/Client.h"
#include "RealtimeWire/Enet.h"
#include "RealtimeWire/Wire.h"
#include "TerminalText.h"
#include "WispenNetworkManager.h"
#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace WispenOptions
{
namespace
{
// The option as the player types it.
std::string Typed(const std::string& Name) { return Name.rfind('-', 0) == 0 ? Name : "-" + Name; }

std::string Takes(const FOption& O)
{
    switch (O.Value)
    {
    case EValue::WholeNumber: return "a whole number from " + std::to_string(O.Min) + " to " + std::to_string(O.Max);
    case EValue::Endpoint: return "host:port, with a port from 1 to 65535";
    case EValue::Choice:
    {
        std::string Choices = O.Choices;
        std::replace(Choices.begin(), Choices.end(), '|', ',');
        return Choices;
    }
    case EValue::Text: return "letters, digits and punctuation, without blanks";
    case EValue::Seconds: return "a number of seconds, 0 or more";
    case EValue::Shift: return "a number of seconds, negative for a clock behind";
    case EValue::None: break;
    }
    return "no value";
}

// Returns false every time, so a check can refuse and return in one statement. For -frames=abc the
// message starts "-frames=abc is not a whole number: -frames= takes a whole number from 0 to"; a
// name stored without its dash gets one from Typed.
bool Refuse(const FOption& O, const std::string& Value, const char* Why, std::string& Error)
{
    const std::string Option = Typed(O.Name);
    // The value is the player's own text: shown safely.
    Error = Option + TerminalText::Visible(Value) + " " + Why + ": " + Option + " takes " + Takes(O);
    return false;
}

bool CheckWholeNumber(const FOption& O, const std::string& Value, int64& Out, std::string& Error)
{
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    char* End = nullptr;
    const long long N = std::strtoll(Value.c_str(), &End, 10);
    // strtoll skips leading blanks, which the character test refuses. "5-3" passes that test but
    // leaves End at the '-', and a lone "-" leaves End at the start.
    if (Value.find_first_not_of("+-0123456789") != std::string::npos || End == Value.c_str() || *End != '\0')
        return Refuse(O, Value, "is not a whole number", Error);
    // An overflowing value comes back as the largest or smallest long long, which may lie within a
    // row's limits (-frames= goes up to INT64_MAX), so comparing with Min and Max alone would let
    // it through.
    if (errno == ERANGE || N < O.Min || N > O.Max)
        return Refuse(O, Value, "is out of range", Error);
    Out = N;
    return true;
}

bool CheckEndpoint(const FOption& O, const std::string& Value, std::string& Error)
{
    const size_t Colon = Value.rfind(':');
    // Exactly one colon, and not in first place: the last one found must also be the first.
    // "localhost:5055" splits at 9; an IPv6 address with its several colons is refused.
    if (Colon == std::string::npos || Colon == 0 || Value.find(':') != Colon)
        return Refuse(O, Value, "is not host:port", Error);
    // A nameless row lends the port the whole-number test. Its own message is overwritten by the
    // Refuse below, so the player reads about the real option and the whole value.
    const FOption Port{"", "", EValue::WholeNumber, 1, 65535, "", ""};
    if (int64 N = 0; !CheckWholeNumber(Port, Value.substr(Colon + 1), N, Error))
        return Refuse(O, Value, "has no port from 1 to 65535", Error);
    // The kit reads the address the same way when it connects: here a wrong host is told at once.
    if (ENetAddress Address{}; !RealtimeWire::ParseEndpoint(Value, 0, Address))
        return Refuse(O, Value, "names no known host", Error);
    return true;
}

bool CheckValue(const FOption& O, const std::string& Value, std::string& Error)
{
    // An empty string would pass the Text test, since any_of finds nothing wrong in it.
    if (Value.empty())
        return Refuse(O, Value, "needs a value", Error);
    switch (O.Value)
    {
    case EValue::WholeNumber:
    {
        int64 N = 0;
        return CheckWholeNumber(O, Value, N, Error);
    }
    case EValue::Endpoint: return CheckEndpoint(O, Value, Error);
    case EValue::Choice:
        // The bars on both sides make the match whole: "sim" becomes "|sim|", which is not in
        // "|simulated|".
        if (("|" + O.Choices + "|").find("|" + Value + "|") == std::string::npos)
            return Refuse(O, Value, "is not known", Error);
        return true;
    case EValue::Text:
        if (std::any_of(Value.begin(), Value.end(), [](unsigned char C) { return C <= ' ' || C >= 0x7F; }))
            return Refuse(O, Value, "holds blanks or control characters", Error);
        return true;
    case EValue::Seconds:
    case EValue::Shift:
    {
        // Only Shift strips a sign; for Seconds it stays in Number and fails the digit test, which
        // keeps negative values out.
        const bool bSigned = O.Value == EValue::Shift && (Value[0] == '-' || Value[0] == '+');
        const std::string Number = bSigned ? Value.substr(1) : Value;
        const size_t Dot = Number.find('.');
        const std::string Whole = Number.substr(0, Dot), Part = Dot == std::string::npos ? "" : Number.substr(Dot + 1);
        const auto Digits = [](const std::string& S) { return S.find_first_not_of("0123456789") == std::string::npos; };
        // "1.5" gives "1" and "5". ".5" is accepted, while "5.", "." and a bare "-" are not, and
        // "1.2.3" fails because its Part is "2.3".
        if (!Digits(Whole) || !Digits(Part) || (Whole.empty() && Part.empty()) ||
            (Dot != std::string::npos && Part.empty()))
            return Refuse(O, Value, "is not a number of seconds", Error);
        return true;
    }
    case EValue::None: break;
    }
    return true;
}

// Row order is the order of the help and of the checks. The PhotonTimeout limits feed both the
// range and the help text, so the two stay in step.
std::vector<FOption> MakeTable()
{
    using namespace std::string_literals;
    const std::string Timeout = std::to_string(PhotonTimeout::DefaultMs);
    return {
        {"-h, --help", "", EValue::None, 0, 0, "", "print these options and exit"},
        {"-frames=N", "-frames=", EValue::WholeNumber, 0, INT64_MAX, "",
         "stop after N frames (default: run until the match is quit)"},
        {"-headless", "", EValue::None, 0, 0, "",
         "no keyboard; offline also unpaced, with a fixed 1/60 s frame time and its own clock (online it keeps the "
         "system clock, so that both machines agree on the time)"},
        {"-autoplay", "", EValue::None, 0, 0, "",
         "content plays your side too (a capture or a goal when there is one); the run ends after the match"},
        {"-verbose", "", EValue::None, 0, 0, "",
         "the log shows every notice of the game, not only the story of the match (v switches on a terminal)"},
        {"-online", "", EValue::None, 0, 0, "",
         "play another player through the realtime service instead of the battle AI (see Playing online)"},
        {"-headset=simulated", "-headset=", EValue::Choice, 0, 0, "simulated",
         "a simulated headset whose gaze follows the cursor square: online, its samples go to the opponent ten "
         "times a second, and the square the opponent looks at is known to the board's view"},
        {"-PhotonTimeoutMs=N", "PhotonTimeoutMs=", EValue::WholeNumber, PhotonTimeout::MinMs, PhotonTimeout::MaxMs, "",
         "with -online: after N ms without an answer (" + std::to_string(PhotonTimeout::MinMs) + " to " +
             std::to_string(PhotonTimeout::MaxMs) + ") the server counts as gone (default " + Timeout + ")"},
        {"-server=host:port", "-server=", EValue::Endpoint, 0, 0, "",
         "with -online: the local realtime server to use (build/Programs/RealtimeServer/RealtimeServer --port "
         "5055 starts one); without it the service address is -PhotonNameServer="},
        {"-PhotonNameServer=host:port", "PhotonNameServer=", EValue::Endpoint, 0, 0, "",
         "with -online and no -server=: the realtime service's address (default "s +
             ExitGames::LoadBalancing::DefaultServerAddress + ":" + std::to_string(RealtimeWire::DefaultPort) + ")"},
        {"-PhotonAppId=id", "PhotonAppId=", EValue::Text, 0, 0, "",
         "the application identifier sent to the realtime service (both players must use the same)"},
        {"-gcinterval=S", "-gcinterval=", EValue::Seconds, 0, 0, "",
         "engine seconds between two collections of unused objects (0: only when asked)"},
        {"-clockshift=S", "-clockshift=", EValue::Shift, 0, 0, "",
         "to try machines whose clocks disagree: this machine's clock reads S seconds ahead (negative: behind)"},
        {"-name=value", "", EValue::None, 0, 0, "",
         "any other named value; the game reads them through its command-line getter"},
    };
}
} // namespace

// The static is built at the first call, and references to its rows stay valid for the rest of the
// run.
const std::vector<FOption>& Table()
{
    static const std::vector<FOption> Options = MakeTable();
    return Options;
}

// The name must match the stored one exactly: "PhotonTimeoutMs=" is found, "-PhotonTimeoutMs=" is
// not.
const FOption& Row(const std::string& Name)
{
    const auto& T = Table();
    return *std::find_if(T.begin(), T.end(), [&](const FOption& O) { return O.Name == Name; });
}

bool WantsHelp(const char* CommandLine)
{
    return FParse::Param(CommandLine, "h") || FParse::Param(CommandLine, "help");
}

std::string Help()
{
    constexpr int NameColumn = 30, Width = 100;
    std::string Out = "Usage: Wispen [options]\n"
                      "Plays one match of Wispen on this terminal: offline against the battle AI, or online.\n"
                      "Keys, the board and the exit codes: see the README.\n\nOptions:\n";
    for (const FOption& O : Table())
    {
        // The text wraps at 70 columns and starts at column 30. "  -PhotonNameServer=host:port" is
        // 29 long and gets one blank; a longer name would still get one.
        const std::vector<std::string> Lines = TerminalText::Wrap(O.Meaning, Width - NameColumn);
        for (size_t I = 0; I < Lines.size(); ++I)
        {
            const std::string Left = I == 0 ? "  " + O.Shown : "";
            Out += Left + std::string(size_t(std::max(1, NameColumn - int(Left.size()))), ' ') + Lines[I] + "\n";
        }
    }
    return Out;
}

bool Check(int Argc, const char* const* Argv, const char* CommandLine, std::string& Error)
{
    for (const FOption& O : Table())
    {
        if (O.Value == EValue::None)
            continue;
        // Each argument alone: an empty value cannot borrow the next option.
        for (int I = 1; I < Argc; ++I)
            if (FString Value; FParse::Value(Argv[I], O.Name.c_str(), Value) && !CheckValue(O, *Value, Error))
                return false;
        // The command line as the game reads it.
        if (FString Value; FParse::Value(CommandLine, O.Name.c_str(), Value) && !CheckValue(O, *Value, Error))
            return false;
    }
    return true;
}

bool ReadWholeNumber(const char* CommandLine, const FOption& Option, int64 Default, int64& Out, std::string& Error)
{
    // Set first, as CheckWholeNumber leaves Out alone when it refuses: Out holds Default after a
    // failure too.
    Out = Default;
    FString Text;
    if (!FParse::Value(CommandLine, Option.Name.c_str(), Text))
        return true;
    return CheckValue(Option, *Text, Error) && CheckWholeNumber(Option, *Text, Out, Error);
}

bool ReadWholeNumber(const char* CommandLine, const char* Name, int64 Min, int64 Max, int64 Default, int64& Out,
                     std::string& Error)
{
    return ReadWholeNumber(CommandLine, FOption{"", Name, EValue::WholeNumber, Min, Max, "", ""}, Default, Out, Error);
}
} // namespace WispenOptions
