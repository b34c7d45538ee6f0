// The terminal: raw mode without flow control, left as found; output that never waits; text
// from outside made safe; words wrapped at blanks; the last line of a run.
#include "LastWords.h"
#include "Terminal.h"
#include "TerminalText.h"
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

// A terminal whose modes live in memory; SetAttr can refuse or apply only part of a change.
namespace
{
termios GModes;
enum class ERefusal
{
    None,
    Fails,
    EchoOnly, // turns echo off but keeps line mode: tcsetattr's "any change made" success
    GetFails,
} GRefusal;
int SetCalls = 0;

int FakeGet(int, termios* T)
{
    if (GRefusal == ERefusal::GetFails)
    {
        errno = EIO;
        return -1;
    }
    *T = GModes;
    return 0;
}
int FakeSet(int, int, const termios* T)
{
    ++SetCalls;
    if (GRefusal == ERefusal::Fails && (T->c_lflag & ICANON) == 0)
    {
        errno = EIO;
        return -1;
    }
    if (GRefusal == ERefusal::EchoOnly && (T->c_lflag & ICANON) == 0)
    {
        GModes.c_lflag &= ~tcflag_t(ECHO);
        return 0;
    }
    GModes = *T;
    return 0;
}
FTerminalIo FakeIo(bool bTerminal)
{
    FTerminalIo Io;
    Io.GetAttr = &FakeGet;
    Io.SetAttr = &FakeSet;
    Io.IsTerminal = bTerminal ? [](int) { return true; } : [](int) { return false; };
    Io.OpenOutput = [] { return open("/dev/null", O_WRONLY | O_NONBLOCK | O_CLOEXEC); };
    return Io;
}
termios Cooked()
{
    termios T{};
    T.c_iflag = ICRNL | IXON | IXOFF;
    T.c_lflag = ICANON | ECHO | ISIG;
    T.c_cc[VMIN] = 1;
    T.c_cc[VTIME] = 0;
    return T;
}
bool SameModes(const termios& A, const termios& B)
{
    return A.c_iflag == B.c_iflag && A.c_lflag == B.c_lflag && A.c_cc[VMIN] == B.c_cc[VMIN] &&
           A.c_cc[VTIME] == B.c_cc[VTIME];
}
} // namespace

TEST(Terminal, ARefusedRawModeIsReportedAndLeavesTheModesAsTheyWere)
{
    struct FCase
    {
        ERefusal Refusal;
        const char* ErrorStart;
    };
    const FCase Cases[] = {
        {ERefusal::Fails, "the terminal refused raw input mode: "},
        {ERefusal::EchoOnly, "the terminal refused raw input mode: "},
        {ERefusal::GetFails, "cannot read the terminal's modes: "},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(int(C.Refusal));
        GModes = Cooked();
        GRefusal = C.Refusal;
        FTerminal Terminal(FakeIo(true));
        std::string Error;
        EXPECT_EQ(Terminal.Enter(Error), FTerminal::EResult::Failed);
        EXPECT_EQ(Error.rfind(C.ErrorStart, 0), 0u) << Error;
        EXPECT_FALSE(Terminal.IsActive());
        EXPECT_TRUE(SameModes(GModes, Cooked()));
    }
}

TEST(Terminal, RawModeIsEnteredOnlyOnATerminalAndLeftAsFound)
{
    GModes = Cooked();
    GRefusal = ERefusal::None;
    SetCalls = 0;
    {
        FTerminal Pipe(FakeIo(false));
        std::string Error;
        EXPECT_EQ(Pipe.Enter(Error), FTerminal::EResult::NotATerminal);
        EXPECT_EQ(SetCalls, 0);
    }
    {
        FTerminal Terminal(FakeIo(true));
        std::string Error;
        ASSERT_EQ(Terminal.Enter(Error), FTerminal::EResult::Active);
        EXPECT_EQ(GModes.c_lflag, tcflag_t(ISIG));  // signals stay on: Ctrl-C, Ctrl-\ and Ctrl-Z still work
        EXPECT_EQ(GModes.c_iflag, tcflag_t(ICRNL)); // no flow control: Ctrl-S cannot stop the output
        EXPECT_EQ(GModes.c_cc[VMIN], 0);
        Terminal.Leave();
        EXPECT_TRUE(SameModes(GModes, Cooked()));
        ASSERT_TRUE(Terminal.Resume()); // after a stop: raw again with the modes saved first
        EXPECT_EQ(GModes.c_lflag, tcflag_t(ISIG));
        EXPECT_EQ(GModes.c_iflag, tcflag_t(ICRNL));
    }
    EXPECT_TRUE(SameModes(GModes, Cooked())); // the destructor leaves it as found
}

// A reader that does not read: the writer never waits, keeps at most the frame it is writing
// and the newest one, and once the reader reads again the newest frame arrives whole.
TEST(FrameWriter, ATerminalThatDoesNotReadNeverStopsTheWriterAndGetsTheNewestFrame)
{
    int Pipe[2];
    ASSERT_EQ(pipe2(Pipe, O_NONBLOCK | O_CLOEXEC), 0);
    const int Capacity = fcntl(Pipe[1], F_GETPIPE_SZ);
    ASSERT_GT(Capacity, 0);
    FFrameWriter Out(Pipe[1]);
    Out.Send("<modes>");
    const std::string FrameBody(size_t(Capacity / 3), 'x');
    for (int I = 0; I < 100; ++I) // ten pipes' worth of frames
    {
        Out.Frame("[" + std::to_string(I) + "]" + FrameBody);
        EXPECT_TRUE(Out.Flush());
        EXPECT_LE(Out.Queued(), 2 * (FrameBody.size() + 5)); // the one being written and the newest
    }

    // The reader reads everything; the writer finishes; the last bytes are the newest frame.
    std::string Read;
    char Buffer[65536];
    for (int Round = 0; Round < 1000 && Out.Queued() > 0; ++Round)
    {
        for (ssize_t N; (N = read(Pipe[0], Buffer, sizeof(Buffer))) > 0;)
            Read.append(Buffer, size_t(N));
        ASSERT_TRUE(Out.Flush());
    }
    for (ssize_t N; (N = read(Pipe[0], Buffer, sizeof(Buffer))) > 0;)
        Read.append(Buffer, size_t(N));
    EXPECT_EQ(Out.Queued(), 0u);
    EXPECT_EQ(Read.rfind("<modes>", 0), 0u); // what must go is never replaced
    const std::string Last = "[99]" + FrameBody;
    ASSERT_GE(Read.size(), Last.size());
    EXPECT_EQ(Read.substr(Read.size() - Last.size()), Last);
    EXPECT_LT(Read.size(), size_t(100) * FrameBody.size() / 2); // most frames were dropped

    // The last bytes wait a bounded time for a reader that never comes, and then give up.
    while (write(Pipe[1], Buffer, sizeof(Buffer)) > 0)
    {}
    const auto Before = std::chrono::steady_clock::now();
    Out.Finish("<leave>", 200);
    const auto Waited = std::chrono::steady_clock::now() - Before;
    EXPECT_GE(Waited, std::chrono::milliseconds(150));
    EXPECT_LT(Waited, std::chrono::seconds(3));
    // A reader that is gone is told (a terminal answers EIO; a pipe EPIPE, without its signal here).
    close(Pipe[0]);
    const auto OldPipeAction = std::signal(SIGPIPE, SIG_IGN);
    Out.Frame("after");
    EXPECT_FALSE(Out.Flush());
    std::signal(SIGPIPE, OldPipeAction);
    close(Pipe[1]);
}

TEST(TerminalText, HostileTextIsShownWithVisiblePlaceholders)
{
    struct FCase
    {
        const char* Name;
        std::string Text;
        std::string Shown;
    };
    const FCase Cases[] = {
        {"plain and accented", "Mireyo é 名前", "Mireyo é 名前"},
        {"OSC window title", "\x1b]0;owned\x07name", "^[]0;owned^Gname"},
        {"CSI clear and colour", "\x1b[2J\x1b[31mred", "^[[2J^[[31mred"},
        {"CR and LF forging a line", "a\r\n[INFO] forged", "a^M^J[INFO] forged"},
        {"NUL, tab, DEL", std::string("x\0y\tz\x7f", 6), "x^@y^Iz^?"},
        {"C1 CSI in UTF-8",
         "\xc2\x9b"
         "2J",
         "<U+009B>2J"},
        {"invalid UTF-8 bytes", "\xff\xfe ok \xc3", "\xEF\xBF\xBD\xEF\xBF\xBD ok \xEF\xBF\xBD"},
        {"an overlong ESC", "\xc0\x9b", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a surrogate", "\xed\xa0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(TerminalText::Visible(C.Text), C.Shown);
    }
}

TEST(TerminalText, WordsWrapAtBlanksAndWideCharactersAreNeverCut)
{
    struct FCase
    {
        std::string Text;
        int Columns, Indent;
        std::vector<std::string> Lines;
    };
    const FCase Cases[] = {
        {"fits as it is,   blanks kept", 40, 2, {"fits as it is,   blanks kept"}},
        {"In effect: Prohibit d3 (opponent's), Spy c2 (yours)",
         40,
         2,
         {"In effect: Prohibit d3 (opponent's), Spy", "  c2 (yours)"}},
        {"one two three", 7, 0, {"one two", "three"}},
        {"abcdefghij", 4, 0, {"abcd", "efgh", "ij"}},
        {"[WARN] \u30d7\u30ec\u30a4\u30e4\u30fcA\u306f\u30ea\u30fc\u30c1\u3067\u3059\uff01",
         20,
         0,
         {"[WARN]", "\u30d7\u30ec\u30a4\u30e4\u30fcA\u306f\u30ea\u30fc\u30c1", "\u3067\u3059\uff01"}},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Text);
        EXPECT_EQ(TerminalText::Wrap(C.Text, C.Columns, C.Indent), C.Lines);
    }
    EXPECT_EQ(TerminalText::Width("\u30d7A\u00d7"), 4);
    EXPECT_EQ(TerminalText::Cut("\u30d7\u30ec", 3), "\u30d7");
}

TEST(LastWords, OneLineForEachWayARunEnds)
{
    struct FCase
    {
        FRunEnding Ending;
        const char* Line;
    };
    const FCase Cases[] = {
        {{0, "You win: your blue ghost left through the goal at a6", "You win"},
         "Wispen: You win: your blue ghost left through the goal at a6"},
        {{0, "You lose: the opponent took all four of your blue ghosts", "You lose"},
         "Wispen: You lose: the opponent took all four of your blue ghosts"},
        {{0, "You win: you took all four of the opponent's blue ghosts", "You left the match"},
         "Wispen: You win: you took all four of the opponent's blue ghosts"}, // q after the end
        {{0, "", "You left the match"}, "Wispen: You left the match"},
        {{0, "", "Stopped after 300 frames"}, "Wispen: Stopped after 300 frames"},
        {{3, "", "Could not reach the realtime server"}, "Wispen: Could not reach the realtime server (exit 3)"},
        {{5, "", "Your opponent left: the match is over"}, "Wispen: Your opponent left: the match is over (exit 5)"},
        {{6, "", "Lost the connection to the realtime server"},
         "Wispen: Lost the connection to the realtime server (exit 6)"},
        {{7, "", "The realtime server refused the connection: \x1b[2Jtoo long"},
         "Wispen: The realtime server refused the connection: ^[[2Jtoo long (exit 7)"},
        {{1, "", "The terminal refused raw input mode after a resume"},
         "Wispen: The terminal refused raw input mode after a resume (exit 1)"},
    };
    for (const FCase& C : Cases)
        EXPECT_EQ(LastWords(C.Ending), C.Line);
}
