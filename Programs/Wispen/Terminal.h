#pragma once
#include "InputCoreTypes.h"
#include <deque>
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
    // A non-blocking descriptor for the output, or -1; null: the terminal of standard output
    // opened again.
    int (*OpenOutput)() = nullptr;
};

// What was typed since the last read.
struct FTerminalInput
{
    std::vector<FKey> Keys;
    bool bQuit = false;      // q
    int ItemChoice = -1;     // the item type whose key (ItemCatalog) was typed, or -1
    bool bHelp = false;      // ? shows or hides the help
    bool bToggleLog = false; // v: the story or every notice
    int Scroll = 0;          // PgUp +1, PgDn -1: pages of the log
    bool bLost = false;      // the terminal is gone: its input ended or failed
};

// Output that never waits for the terminal. Bytes the terminal cannot take now wait for the
// next Flush; a frame that has not started when a newer one comes is replaced by it, so that a
// terminal that does not keep up (stopped by Ctrl-S without flow control, or a reader that does
// not read) costs at most the frame being written and the newest one.
class FFrameWriter
{
public:
    // Fd must be non-blocking.
    explicit FFrameWriter(int Fd = -1) : Fd(Fd) {}
    // A whole frame: it replaces a queued frame that has not started.
    void Frame(std::string Text);
    // Bytes that are never replaced (the screen's modes).
    void Send(std::string Text);
    // Writes what the terminal takes now; false when the terminal is gone.
    bool Flush();
    // Drops what is queued and writes Last, waiting up to TimeoutMs for the terminal to take it:
    // the last bytes of a run must not be lost, and the run must not hang on a terminal that is
    // never read. A frame cut short is harmless: Last starts with ESC, which ends any sequence
    // the terminal was reading.
    void Finish(const std::string& Last, int TimeoutMs);
    size_t Queued() const;

private:
    struct FChunk
    {
        std::string Bytes;
        bool bFrame = false;
    };
    int Fd;
    std::deque<FChunk> Chunks;
    size_t Written = 0; // bytes of the first chunk already written
};

// The terminal front end's keyboard and screen: while active, input is raw, unechoed and
// non-blocking, output flow control is off (Ctrl-S and Ctrl-Q are ordinary keys, so the
// terminal never stops the game) and the game draws on the alternate screen through a
// non-blocking descriptor of its own; leaving puts back the modes and the screen it found.
// Signals still come from the keyboard (Ctrl-C, Ctrl-\, Ctrl-Z).
class FTerminal
{
public:
    enum class EResult
    {
        Active,
        NotATerminal, // input or output is a pipe or a file: plain lines
        Failed,       // a terminal that refused raw mode; nothing was changed
    };
    // How long the last bytes of a run may wait for a terminal that does not read.
    static constexpr int FinishTimeoutMs = 5000;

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
    // The terminal is gone (hung up, closed): nothing is restored, nothing more is written.
    void Forget();
    bool IsLost() const { return bLost; }

    FTerminalInput Read();
    // A whole picture for the screen; Flush writes what the terminal takes.
    void Frame(std::string Text);
    void Flush();
    // The window's size; false when it is not known.
    static bool Size(int& Rows, int& Cols);

private:
    bool ApplyRaw();
    void OpenOutput();
    void CloseOutput();
    FTerminalIo Io;
    termios Saved{};
    bool bSaved = false;
    bool bActive = false;
    bool bLost = false;
    int OutFd = -1;
    int SharedFlags = -1; // standard output's own flags when O_NONBLOCK had to be set on it
    FFrameWriter Out;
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
