#pragma once
#include "InputCoreTypes.h"
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

// The terminal calls the front end makes, replaceable so that a refusing terminal can be shown.
struct FTerminalIo
{
    int (*GetAttr)(int Fd, termios* Modes) = &tcgetattr;
    int (*SetAttr)(int Fd, int When, const termios* Modes) = &tcsetattr;
    bool (*IsTerminal)(int Fd) = [](int Fd) { return isatty(Fd) == 1; };
};

// What was typed since the last read.
struct FTerminalInput
{
    std::vector<FKey> Keys;
    bool bQuit = false;  // q
    int ItemChoice = -1; // '1' to '8' choose an item: 0 to 7
    bool bHelp = false;  // ? shows or hides the help
    int Scroll = 0;      // PgUp +1, PgDn -1: pages of the log
};

// The terminal front end's keyboard and screen: while active, input is raw, unechoed and
// non-blocking and the game draws on the alternate screen; leaving puts back the modes and
// the screen it found. Signals still come from the keyboard (Ctrl-C, Ctrl-\, Ctrl-Z).
class FTerminal
{
public:
    enum class EResult
    {
        Active,
        NotATerminal, // input or output is a pipe or a file: plain lines
        Failed,       // a terminal that refused raw mode; nothing was changed
    };

    explicit FTerminal(const FTerminalIo& Io = FTerminalIo());
    ~FTerminal();
    FTerminal(const FTerminal&) = delete;
    FTerminal& operator=(const FTerminal&) = delete;

    // Saves the modes and enters raw mode; on Failed, Error says why.
    EResult Enter(std::string& Error);
    // Puts the saved modes and the normal screen back; again after a suspension: Resume.
    void Leave();
    // Raw mode and the alternate screen again, with the modes saved by Enter (after a stop).
    bool Resume();
    bool IsActive() const { return bActive; }

    FTerminalInput Read();
    // The window's size; false when it is not known.
    static bool Size(int& Rows, int& Cols);
    // Writes all of Text to standard output.
    static void Write(const std::string& Text);

private:
    bool ApplyRaw();
    FTerminalIo Io;
    termios Saved{};
    bool bSaved = false;
    bool bActive = false;
};

// Signals of an interactive run: Ctrl-Z (SIGTSTP) and a resume (SIGCONT) and a resize (SIGWINCH)
// are noted for the frame loop, and a fatal signal puts the terminal back before the default
// action. The quit signals stay with the caller.
namespace FTerminalSignals
{
void Install();
void Uninstall();
bool TakeSuspend();
bool TakeResume();
bool TakeResize();
// The frame loop's part of Ctrl-Z: leave the terminal as it was, stop, and take it again;
// false when the terminal refused raw mode on the way back (it is then left as it was).
bool Suspend(FTerminal& Terminal);
} // namespace FTerminalSignals
