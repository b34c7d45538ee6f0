#include "CommandLine.h"
#include <cctype>
#include <cstring>

namespace
{
FString& Storage()
{
    static FString CommandLine;
    return CommandLine;
}

// A byte of a UTF-8 sequence belongs to a non-ASCII character, which counts as a letter.
bool IsAlnum(char C)
{
    const unsigned char U = static_cast<unsigned char>(C);
    return U >= 0x80 || std::isalnum(U) != 0;
}

// First case-insensitive occurrence of Match at the start of Stream or after a non-alphanumeric character.
const char* FindAccepted(const char* Stream, const char* Match)
{
    const size_t MatchLen = std::strlen(Match);
    for (const char* P = Stream; *P; ++P)
    {
        if (P != Stream && IsAlnum(P[-1]))
            continue;
        if (strncasecmp(P, Match, MatchLen) == 0)
            return P;
    }
    return nullptr;
}
} // namespace

void FCommandLine::Set(const TCHAR* NewCommandLine) { Storage() = FString(NewCommandLine); }

const TCHAR* FCommandLine::Get() { return *Storage(); }

FString FCommandLine::BuildFromArgs(int Argc, const char* const* Argv)
{
    FString Out;
    for (int I = 1; I < Argc; ++I)
    {
        if (I > 1)
            Out += " ";
        const bool bQuote = std::strpbrk(Argv[I], " \t") != nullptr && !std::strchr(Argv[I], '"');
        if (bQuote)
            Out += "\"";
        Out += Argv[I];
        if (bQuote)
            Out += "\"";
    }
    return Out;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator)
{
    constexpr size_t MaxValueLen = 4095;
    if (!Stream || !Match || !*Match)
        return false;
    const char* Found = FindAccepted(Stream, Match);
    if (!Found)
        return false;

    const char* Start = Found + std::strlen(Match);
    // A quote before the name ("key=... or "-key=...) makes the value run to the next quote.
    const bool bQuotedName =
        (Found > Stream && Found[-1] == '"') || (Found > Stream + 1 && Found[-1] == '-' && Found[-2] == '"');
    std::string Out;
    if (*Start == '"' || bQuotedName)
    {
        if (*Start == '"')
            ++Start;
        const char* End = std::strchr(Start, '"');
        Out.assign(Start, End ? static_cast<size_t>(End - Start) : std::strlen(Start));
    }
    else
    {
        while (*Start == ' ')
            ++Start;
        const char* Stops = bShouldStopOnSeparator ? " \r\n\t,)" : " \r\n\t";
        Out.assign(Start, std::strcspn(Start, Stops));
    }
    if (Out.size() > MaxValueLen)
        Out.resize(MaxValueLen);
    Value = FString(std::move(Out));
    return true;
}

bool FParse::Param(const TCHAR* Stream, const TCHAR* Param)
{
    const size_t Len = std::strlen(Param);
    for (const char* P = Stream; P && (P = std::strchr(P, '-')); ++P)
    {
        if (P != Stream && IsAlnum(P[-1]))
            continue;
        if (strncasecmp(P + 1, Param, Len) == 0 && !IsAlnum(P[1 + Len]) && P[1 + Len] != '=')
            return true;
    }
    return false;
}
