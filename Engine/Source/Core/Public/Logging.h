/*
 * Formats a log line where it is raised and passes it, with a category text and a verbosity, to a
 * single write function. A category is an empty struct whose static Text holds its name; UE_LOG
 * pastes the category onto the struct prefix, so naming an undeclared one fails to compile. The
 * Default and Compile arguments of the macros have no effect here.
 */
#pragma once
#include "UnrealString.h"
#include <functional>

enum class ELogVerbosity : uint8
{
    Fatal,
    Error,
    Warning,
    Display,
    Log,
    Verbose
};

// The engine log. Lines go to stderr unless a sink is installed (tests read them).
namespace FLog
{
using FSink = std::function<void(const FString& Category, ELogVerbosity, const FString& Line)>;
void Write(const TCHAR* Category, ELogVerbosity Verbosity, const FString& Line);
void SetSink(FSink Sink); // empty restores stderr
void SetMinimumVerbosity(ELogVerbosity V);
} // namespace FLog

#define DECLARE_LOG_CATEGORY_EXTERN(Name, Default, Compile)                                                            \
    struct FLogCategory##Name                                                                                          \
    {                                                                                                                  \
        static constexpr const TCHAR* Text = #Name;                                                                    \
    }
#define DEFINE_LOG_CATEGORY(Name)
#define DEFINE_LOG_CATEGORY_STATIC(Name, Default, Compile)                                                             \
    struct FLogCategory##Name                                                                                          \
    {                                                                                                                  \
        static constexpr const TCHAR* Text = #Name;                                                                    \
    }
// Verbosity is the bare enumerator name, such as Error. The text is formatted before Write is
// entered, so the arguments are evaluated whatever minimum verbosity is set.
#define UE_LOG(Category, Verbosity, Format, ...)                                                                       \
    ::FLog::Write(FLogCategory##Category::Text, ELogVerbosity::Verbosity, FString::Printf(Format, ##__VA_ARGS__))

DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogEngine, Log, All);
