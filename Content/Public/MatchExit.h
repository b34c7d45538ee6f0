#pragma once
#include "CoreTypes.h"

// How a run of the game ended, as the executable's exit code: the one table of them.
namespace EMatchExit
{
constexpr int32 Played = 0;          // the match was played to its end, or the player quit
constexpr int32 HelpShown = 0;       // the options were printed (-h, --help)
constexpr int32 NoTerminal = 1;      // the terminal refused raw input mode and the run needs it
constexpr int32 BadOption = 2;       // an option on the command line is malformed or out of range
constexpr int32 NoServer = 3;        // the realtime server could not be reached
constexpr int32 NoRoom = 4;          // no room could be joined, or no opponent came in time
constexpr int32 OpponentLeft = 5;    // the opponent left before the end, or never answered
constexpr int32 ConnectionLost = 6;  // the connection to the server was lost
constexpr int32 ServerRefused = 7;   // the realtime server answered and refused the connection
constexpr int32 OpponentCheated = 8; // the opponent sent a command the rules do not allow
} // namespace EMatchExit
