#include "Logging.h"
#include <cstdio>
#include <mutex>

namespace
{
std::mutex Mutex;
FLog::FSink Sink;
ELogVerbosity Minimum = ELogVerbosity::Log;

const char* VerbosityText(ELogVerbosity V)
{
    switch (V)
    {
    case ELogVerbosity::Fatal: return "Fatal: ";
    case ELogVerbosity::Error: return "Error: ";
    case ELogVerbosity::Warning: return "Warning: ";
    default: return "";
    }
}
} // namespace

void FLog::Write(const TCHAR* Category, ELogVerbosity Verbosity, const FString& Line)
{
    std::lock_guard Lock(Mutex);
    if (Sink)
    {
        Sink(FString(Category), Verbosity, Line);
        return;
    }
    if (Verbosity > Minimum)
        return;
    std::fprintf(stderr, "%s: %s%s\n", Category, VerbosityText(Verbosity), *Line);
}

void FLog::SetSink(FSink NewSink)
{
    std::lock_guard Lock(Mutex);
    Sink = std::move(NewSink);
}

void FLog::SetMinimumVerbosity(ELogVerbosity V)
{
    std::lock_guard Lock(Mutex);
    Minimum = V;
}
