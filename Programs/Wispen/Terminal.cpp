/*
 * Puts the terminal into raw mode, draws through a queue that does not block, turns typed bytes
 * into keys, and gives the terminal back at a normal end, at Ctrl-Z and on a fatal signal. Enter
 * saves the modes and opens the output before it arms the signal path; then Frame queues pictures,
 * Flush writes them and Read drains the keyboard. The globals mirror FTerminal's state, because a
 * signal handler is not given the object. A failed write or an ended input leads to Forget, which
 * drops the queue and disarms the restore.
 */
#include "Terminal.h"
#include "Battle/Item/ItemCatalog.h"
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
const char EnterScreen[] = "\x1b[?1049h\x1b[?25l"; // alternate screen, cursor hidden
const char LeaveScreen[] = "\x1b[?25h\x1b[?1049l";

// What a signal handler needs to put the terminal back: written before the terminal changes.
termios GSavedModes;
// Nonzero once GSavedModes and GOutFd are ready for RestoreNow; a fatal signal before Enter or
// after Leave leaves the terminal alone.
volatile sig_atomic_t GRestoreOnSignal = 0;
volatile sig_atomic_t GOutFd = STDOUT_FILENO;
volatile sig_atomic_t GSharedFlags = -1; // standard output's flags to put back, or -1

// Monotonic, so that setting the wall clock does not move a deadline. 3 s and 250000000 ns give
// 3250.
int64_t NowMs()
{
    timespec T{};
    clock_gettime(CLOCK_MONOTONIC, &T);
    return int64_t(T.tv_sec) * 1000 + T.tv_nsec / 1000000;
}

// Writes all of Data to a non-blocking descriptor, waiting up to TimeoutMs for room.
// Async-signal-safe: write, poll and clock_gettime only.
void WriteWaiting(int Fd, const char* Data, size_t Size, int TimeoutMs)
{
    // One deadline covers the whole call: each wait gets the time still left, not a fresh
    // TimeoutMs.
    const int64_t Deadline = NowMs() + TimeoutMs;
    while (Size > 0)
    {
        const ssize_t N = write(Fd, Data, Size);
        if (N > 0)
        {
            Data += N;
            Size -= size_t(N);
            continue;
        }
        if (N < 0 && errno == EINTR)
            continue;
        const int64_t Left = Deadline - NowMs();
        // A real error or a passed deadline drops the rest; only a full terminal leads on to the
        // poll.
        if (N == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || Left <= 0)
            return;
        pollfd P{Fd, POLLOUT, 0};
        // The result is not needed: after room, a timeout or a signal the loop tries the write
        // again and works out Left anew.
        poll(&P, 1, int(Left));
    }
}

void PutBackSharedFlags()
{
    if (GSharedFlags >= 0)
        fcntl(STDOUT_FILENO, F_SETFL, int(GSharedFlags));
}

// Async-signal-safe: write, poll, fcntl and tcsetattr only.
void RestoreNow()
{
    if (!GRestoreOnSignal)
        return;
    // Written before the flags go back, while the descriptor is still non-blocking: afterwards a
    // full terminal could hold the write past its timeout. The - 1 leaves out the string's closing
    // NUL.
    WriteWaiting(GOutFd, LeaveScreen, sizeof(LeaveScreen) - 1, FTerminal::FinishTimeoutMs);
    PutBackSharedFlags();
    tcsetattr(STDIN_FILENO, TCSANOW, &GSavedModes);
}

bool SameRaw(const termios& Modes)
{
    // Compares just the settings ApplyRaw changes; a terminal may differ in others and still count
    // as raw.
    return (Modes.c_lflag & (ICANON | ECHO)) == 0 && (Modes.c_iflag & (IXON | IXOFF)) == 0 && Modes.c_cc[VMIN] == 0 &&
           Modes.c_cc[VTIME] == 0;
}

// A descriptor of the terminal of its own, non-blocking: O_NONBLOCK set on standard output would
// be set for the shell that shares it too, and would stay there if the game died.
int ReopenOutput()
{
    char Name[256];
    // Without a name there is nothing to open; -1 sends OpenOutput to its fallback on standard
    // output.
    if (ttyname_r(STDOUT_FILENO, Name, sizeof(Name)) != 0)
        return -1;
    return open(Name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

// Keys from the bytes the terminal sent.
void Decode(const unsigned char* Buffer, ssize_t N, FTerminalInput& In)
{
    // Results add up in In, also over several buffers of one Read: two '?' cancel out, and a later
    // item key replaces an earlier one. Item keys are looked up before w, a, s and d.
    for (ssize_t I = 0; I < N; ++I)
    {
        const unsigned char C = Buffer[I];
        // Needs all three bytes in the buffer; an ESC without them counts as the Escape key.
        if (C == 0x1b && I + 2 < N && Buffer[I + 1] == '[')
        {
            switch (Buffer[I + 2])
            {
            case 'A': In.Keys.push_back(EKeys::Up); break;
            case 'B': In.Keys.push_back(EKeys::Down); break;
            case 'C': In.Keys.push_back(EKeys::Right); break;
            case 'D': In.Keys.push_back(EKeys::Left); break;
            case '5':
            case '6':
                if (I + 3 < N && Buffer[I + 3] == '~')
                {
                    In.Scroll += Buffer[I + 2] == '5' ? 1 : -1;
                    // Page keys have a fourth byte, '~'. For ESC [ 5 ~ at I = 0, this step gives
                    // 1, the += 2 below gives 3, and the loop's own step gives 4, just past the
                    // sequence.
                    ++I;
                }
                break;
            default: break;
            }
            I += 2;
        }
        else if (C == 0x1b)
            In.Keys.push_back(EKeys::Escape);
        else if (C == '\r' || C == '\n')
            In.Keys.push_back(EKeys::Enter);
        else if (C == 0x7f || C == '\b')
            In.Keys.push_back(EKeys::BackSpace);
        else if (C == 'q')
            In.bQuit = true;
        else if (C == '?')
            In.bHelp = !In.bHelp;
        else if (C == 'v')
            In.bToggleLog = !In.bToggleLog;
        else if (const FItemInfo* Item = ItemCatalog::ByKey(C))
            In.ItemChoice = int(Item->Type);
        else if (C == 'w')
            In.Keys.push_back(EKeys::W);
        else if (C == 'a')
            In.Keys.push_back(EKeys::A);
        else if (C == 's')
            In.Keys.push_back(EKeys::S);
        else if (C == 'd')
            In.Keys.push_back(EKeys::D);
    }
}
} // namespace

void FFrameWriter::Frame(std::string Text)
{
    // Only the first chunk can be partly written, so the last one has started just when it is also
    // the first and Written is above 0. With A half written and B queued, a new frame C replaces B
    // and leaves A to finish.
    const bool bStarted = Chunks.size() == 1 && Written > 0;
    if (!Chunks.empty() && Chunks.back().bFrame && !bStarted)
        Chunks.back().Bytes = std::move(Text);
    else
        Chunks.push_back({std::move(Text), true});
}

void FFrameWriter::Send(std::string Text) { Chunks.push_back({std::move(Text), false}); }

bool FFrameWriter::Flush()
{
    while (!Chunks.empty())
    {
        const std::string& Bytes = Chunks.front().Bytes;
        const ssize_t N = write(Fd, Bytes.data() + Written, Bytes.size() - Written);
        if (N < 0 && errno == EINTR)
            continue;
        // A full terminal is no failure: the chunk stays queued for the next Flush. Other errors
        // report the terminal as gone.
        if (N < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK;
        if (N == 0)
            return true;
        // A write may take part of a chunk: if 4 of 10 bytes go out, the next write starts at byte
        // 4 and offers 6.
        Written += size_t(N);
        if (Written == Bytes.size())
        {
            Chunks.pop_front();
            Written = 0;
        }
    }
    return true;
}

void FFrameWriter::Finish(const std::string& Last, int TimeoutMs)
{
    Chunks.clear();
    // Goes with the clear: an old offset would skip the start of the next chunk and make Queued
    // wrap below zero.
    Written = 0;
    WriteWaiting(Fd, Last.data(), Last.size(), TimeoutMs);
}

size_t FFrameWriter::Queued() const
{
    size_t N = 0;
    for (const FChunk& C : Chunks)
        N += C.Bytes.size();
    return N - Written;
}

FTerminal::FTerminal(const FTerminalIo& InIo) : Io(InIo) {}

FTerminal::~FTerminal()
{
    // Leave comes first because it still writes through the descriptor that CloseOutput closes.
    Leave();
    CloseOutput();
}

FTerminal::EResult FTerminal::Enter(std::string& Error)
{
    // Going on while active would save the raw modes as the ones to put back.
    if (bActive)
        return EResult::Active;
    if (!Io.IsTerminal(STDIN_FILENO) || !Io.IsTerminal(STDOUT_FILENO))
        return EResult::NotATerminal;
    if (Io.GetAttr(STDIN_FILENO, &Saved) != 0)
    {
        Error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
        return EResult::Failed;
    }
    bSaved = true;
    if (!ApplyRaw())
    {
        // ApplyRaw clears errno first, so 0 here means the calls succeeded but the modes read back
        // were not raw.
        Error = std::string("the terminal refused raw input mode: ") + (errno ? std::strerror(errno) : "not applied");
        Io.SetAttr(STDIN_FILENO, TCSANOW, &Saved); // a partial change is undone
        bSaved = false;
        return EResult::Failed;
    }
    GSavedModes = Saved;
    OpenOutput();
    // Set only after the saved modes and the output descriptor are in place, since a fatal signal
    // may use them from here on.
    GRestoreOnSignal = 1;
    bActive = true;
    // Needs the writer made by OpenOutput; the Flush after it writes only because bActive is
    // already set.
    Out.Send(EnterScreen);
    Flush();
    return EResult::Active;
}

void FTerminal::OpenOutput()
{
    if (OutFd >= 0)
        return;
    OutFd = Io.OpenOutput ? Io.OpenOutput() : ReopenOutput();
    if (OutFd < 0)
    {
        // No name to open it by: standard output itself, non-blocking until the terminal is left.
        const int Flags = fcntl(STDOUT_FILENO, F_GETFL);
        // SharedFlags stays -1 if O_NONBLOCK was already set, so nothing is put back that was not
        // changed here.
        if (Flags >= 0 && (Flags & O_NONBLOCK) == 0 && fcntl(STDOUT_FILENO, F_SETFL, Flags | O_NONBLOCK) == 0)
            SharedFlags = Flags;
        // The duplicate shares its status flags with standard output, so it is non-blocking too,
        // yet can be closed on its own.
        OutFd = dup(STDOUT_FILENO);
    }
    GOutFd = OutFd;
    GSharedFlags = SharedFlags;
    Out = FFrameWriter(OutFd);
}

void FTerminal::CloseOutput()
{
    if (OutFd >= 0)
        close(OutFd);
    OutFd = -1;
    // The closed number may be given to another file, so the signal path must not keep it.
    GOutFd = STDOUT_FILENO;
}

bool FTerminal::ApplyRaw()
{
    errno = 0;
    // Starts from the saved modes, not the current ones, so settings not named here stay as the
    // user had them.
    termios Raw = Saved;
    Raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
    Raw.c_iflag &= ~tcflag_t(IXON | IXOFF); // no output flow control: Ctrl-S cannot stop the game
    // With both at 0, a read returns at once with what is there. Read polls first, so that it can
    // take an empty read for the end of input.
    Raw.c_cc[VMIN] = 0;
    Raw.c_cc[VTIME] = 0;
    // tcsetattr succeeds when any one change was made: read the modes back.
    termios Now{};
    return Io.SetAttr(STDIN_FILENO, TCSANOW, &Raw) == 0 && Io.GetAttr(STDIN_FILENO, &Now) == 0 && SameRaw(Now);
}

void FTerminal::Leave()
{
    if (!bActive)
        return;
    bActive = false;
    GRestoreOnSignal = 0;
    Out.Finish(LeaveScreen, FinishTimeoutMs);
    PutBackSharedFlags();
    Io.SetAttr(STDIN_FILENO, TCSANOW, &Saved);
}

bool FTerminal::Resume()
{
    if (!bSaved || bLost)
        return false;
    if (!ApplyRaw())
    {
        Io.SetAttr(STDIN_FILENO, TCSANOW, &Saved);
        bActive = false;
        GRestoreOnSignal = 0;
        return false;
    }
    // Leave put the plain flags back, so the fallback output has to be made non-blocking again.
    if (SharedFlags >= 0)
        fcntl(STDOUT_FILENO, F_SETFL, SharedFlags | O_NONBLOCK);
    GRestoreOnSignal = 1;
    // If the run was stopped without Leave, the alternate screen is still in use. Otherwise the
    // sequence is queued here and goes out with the next Flush.
    if (!bActive)
        Out.Send(EnterScreen);
    bActive = true;
    return true;
}

void FTerminal::Forget()
{
    bLost = true;
    bActive = false;
    GRestoreOnSignal = 0;
    // A fresh writer on the same descriptor drops whatever was queued for the lost terminal.
    Out = FFrameWriter(OutFd);
}

bool FTerminal::Size(int& Rows, int& Cols)
{
    winsize W{};
    // A size of zero counts as unknown; Rows and Cols are then left untouched.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &W) != 0 || W.ws_row == 0 || W.ws_col == 0)
        return false;
    Rows = W.ws_row;
    Cols = W.ws_col;
    return true;
}

void FTerminal::Frame(std::string Text)
{
    if (bActive)
        Out.Frame(std::move(Text));
}

void FTerminal::Flush()
{
    if (bActive && !Out.Flush())
        Forget();
}

// End of input or a failing read is a terminal that is gone: a hang-up without SIGHUP.
FTerminalInput FTerminal::Read()
{
    FTerminalInput In;
    if (!bActive)
        return In;
    pollfd P{STDIN_FILENO, POLLIN, 0};
    unsigned char Buffer[64];
    for (;;)
    {
        // A timeout of 0 never waits; the loop goes round until no input is left, 64 bytes at a
        // time.
        const int Ready = poll(&P, 1, 0);
        if (Ready < 0 && errno == EINTR)
            continue;
        if (Ready <= 0)
            break;
        if (P.revents & (POLLERR | POLLHUP | POLLNVAL))
        {
            In.bLost = true;
            break;
        }
        const ssize_t N = read(STDIN_FILENO, Buffer, sizeof(Buffer));
        if (N < 0 && errno == EINTR)
            continue;
        if (N < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (N <= 0)
        {
            In.bLost = true;
            break;
        }
        Decode(Buffer, N, In);
    }
    // Keys decoded before the loss are still returned, together with bLost.
    if (In.bLost)
        Forget();
    return In;
}

namespace
{
volatile sig_atomic_t GSuspend = 0, GResume = 0, GResize = 0;

void OnSuspend(int) { GSuspend = 1; }
void OnResume(int) { GResume = 1; }
void OnResize(int) { GResize = 1; }
void OnFatal(int Signal)
{
    RestoreNow();
    // With the default action back, raising the signal again ends the process by that same signal.
    std::signal(Signal, SIG_DFL);
    std::raise(Signal);
}

const int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void Handle(int Signal, void (*Handler)(int), int Flags = SA_RESTART)
{
    struct sigaction A
    {};
    A.sa_handler = Handler;
    A.sa_flags = Flags;
    sigemptyset(&A.sa_mask);
    sigaction(Signal, &A, nullptr);
}

bool Take(volatile sig_atomic_t& Flag)
{
    // Signals that arrive between two calls count as one.
    const bool bSet = Flag != 0;
    Flag = 0;
    return bSet;
}
} // namespace

void FTerminalSignals::Install()
{
    Handle(SIGTSTP, OnSuspend);
    Handle(SIGCONT, OnResume);
    Handle(SIGWINCH, OnResize);
    // SA_RESETHAND makes a second fault inside the handler take the default action instead of
    // looping; SA_NODEFER lets the raise in OnFatal act at once.
    for (int S : FatalSignals)
        Handle(S, OnFatal, SA_RESETHAND | SA_NODEFER);
}

void FTerminalSignals::Uninstall()
{
    for (int S : {SIGTSTP, SIGCONT, SIGWINCH})
        std::signal(S, SIG_DFL);
    for (int S : FatalSignals)
        std::signal(S, SIG_DFL);
}

bool FTerminalSignals::TakeSuspend() { return Take(GSuspend); }
bool FTerminalSignals::TakeResume() { return Take(GResume); }
bool FTerminalSignals::TakeResize() { return Take(GResize); }

bool FTerminalSignals::Suspend(FTerminal& Terminal)
{
    Terminal.Leave();
    // With OnSuspend still installed, the raise would only set GSuspend and the process would not
    // stop.
    std::signal(SIGTSTP, SIG_DFL);
    std::raise(SIGTSTP); // stops here until SIGCONT
    Handle(SIGTSTP, OnSuspend);
    GResume = 1; // redraw
    return Terminal.Resume();
}
