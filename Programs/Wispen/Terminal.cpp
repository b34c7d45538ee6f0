#include "Terminal.h"
#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
const char EnterScreen[] = "\x1b[?1049h\x1b[?25l"; // alternate screen, cursor hidden
const char LeaveScreen[] = "\x1b[?25h\x1b[?1049l";

// The modes to put back from a signal handler: written before the terminal changes.
termios GSavedModes;
volatile sig_atomic_t GRestoreOnSignal = 0;

void WriteAll(const char* Data, size_t Size)
{
    while (Size > 0)
    {
        const ssize_t N = write(STDOUT_FILENO, Data, Size);
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            return;
        Data += N;
        Size -= size_t(N);
    }
}

// Async-signal-safe: write and tcsetattr only.
void RestoreNow()
{
    if (!GRestoreOnSignal)
        return;
    WriteAll(LeaveScreen, sizeof(LeaveScreen) - 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &GSavedModes);
}

bool SameRaw(const termios& Modes)
{
    return (Modes.c_lflag & (ICANON | ECHO)) == 0 && Modes.c_cc[VMIN] == 0 && Modes.c_cc[VTIME] == 0;
}
} // namespace

FTerminal::FTerminal(const FTerminalIo& InIo) : Io(InIo) {}

FTerminal::~FTerminal() { Leave(); }

FTerminal::EResult FTerminal::Enter(std::string& Error)
{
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
        Error = std::string("the terminal refused raw input mode: ") + (errno ? std::strerror(errno) : "not applied");
        Io.SetAttr(STDIN_FILENO, TCSANOW, &Saved); // a partial change is undone
        bSaved = false;
        return EResult::Failed;
    }
    GSavedModes = Saved;
    GRestoreOnSignal = 1;
    bActive = true;
    Write(EnterScreen);
    return EResult::Active;
}

bool FTerminal::ApplyRaw()
{
    errno = 0;
    termios Raw = Saved;
    Raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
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
    Write(LeaveScreen);
    Io.SetAttr(STDIN_FILENO, TCSANOW, &Saved);
}

bool FTerminal::Resume()
{
    if (!bSaved)
        return false;
    if (!ApplyRaw())
    {
        Io.SetAttr(STDIN_FILENO, TCSANOW, &Saved);
        bActive = false;
        GRestoreOnSignal = 0;
        return false;
    }
    GRestoreOnSignal = 1;
    if (!bActive)
        Write(EnterScreen);
    bActive = true;
    return true;
}

bool FTerminal::Size(int& Rows, int& Cols)
{
    winsize W{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &W) != 0 || W.ws_row == 0 || W.ws_col == 0)
        return false;
    Rows = W.ws_row;
    Cols = W.ws_col;
    return true;
}

void FTerminal::Write(const std::string& Text) { WriteAll(Text.data(), Text.size()); }

FTerminalInput FTerminal::Read()
{
    FTerminalInput In;
    if (!bActive)
        return In;
    pollfd P{STDIN_FILENO, POLLIN, 0};
    unsigned char Buffer[64];
    while (poll(&P, 1, 0) > 0)
    {
        const ssize_t N = read(STDIN_FILENO, Buffer, sizeof(Buffer));
        if (N <= 0)
            break;
        for (ssize_t I = 0; I < N; ++I)
        {
            const unsigned char C = Buffer[I];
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
            else if (C >= '1' && C <= '8')
                In.ItemChoice = C - '1';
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
    std::signal(SIGTSTP, SIG_DFL);
    std::raise(SIGTSTP); // stops here until SIGCONT
    Handle(SIGTSTP, OnSuspend);
    GResume = 1; // redraw
    return Terminal.Resume();
}
