#pragma once

#include "ExitGames/Common/JString.h"

namespace ExitGames::Common
{
namespace DebugLevel
{
constexpr int OFF = 0;
constexpr int ERRORS = 1;
constexpr int WARNINGS = 2;
constexpr int INFO = 3;
constexpr int ALL = 4;
} // namespace DebugLevel

// Receives the kit's diagnostic texts at or below the client's debug output level.
class BaseListener
{
public:
    virtual ~BaseListener() = default;
    virtual void onDebugOutput(int debugLevel, const JString& text) = 0;
};
} // namespace ExitGames::Common
