// The terminal front end: the board picture, the status, the screen's log, the option checks
// and the terminal's raw mode, each against hand-worked text.
#include "Battle/Item/ItemManager.h"
#include "BoardManager.h"
#include "BoardView.h"
#include "DefaultLevel.h"
#include "MatchDirector.h"
#include "MatchWatch.h"
#include "Options.h"
#include "Screen.h"
#include "Terminal.h"
#include "TestWorld.h"
#include "WispenGameManager.h"
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace
{
class FrontEnd : public ::testing::Test
{
protected:
    FrontEnd() : W(Level()) {}
    static FLevelDescription Level()
    {
        FEngineLoop::PreInit(FString());
        FBoardView::Reset();
        return WispenContent::MakeDefaultLevel();
    }
    bool RunUntil(const char* Text, int32 MaxFrames = 60 * 120)
    {
        for (int32 I = 0; I < MaxFrames && !W.Shown(Text); ++I)
            W.Frames(1);
        return W.Shown(Text);
    }
    ABoardManager* Board() { return W.First<ABoardManager>(); }
    AWispenGameManager* Game() { return W.First<AWispenGameManager>(); }
    AGhostActor* Ghost(int32 Column, int32 Row) { return Board()->FindCell(Column, Row)->GhostActor; }
    ASquareActor* Square(int32 Column, int32 Row) { return Board()->FindCell(Column, Row)->SquareActor; }

    // A board with known colours, highlights and marks (ids: player 1 has 0-3 on row 0 and 4-7
    // on row 1, player 2 has 8-11 on row 4 and 12-15 on row 5, each on columns 2 to 5).
    void SetUpBoard()
    {
        ASSERT_TRUE(RunUntil("[INFO] Phase Arranging", 20));
        const int32 Colours[16] = {0, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0};
        for (int32 Id = 0; Id < 16; ++Id)
            Board()->SetGhostColor(Id, Colours[Id]);
        Board()->SetAllHighlights(ESquareHighlightType::SH_None);
        Square(2, 0)->Highlight(ESquareHighlightType::SH_Selected);
        Square(1, 0)->Highlight(ESquareHighlightType::SH_Movable);
        Square(6, 0)->Highlight(ESquareHighlightType::SH_NotMovable);
        Square(3, 2)->ItemOnSquare = EItemTypeOnSquare::PROHIBIT;
        Square(2, 3)->ItemOnSquare = EItemTypeOnSquare::WARP;
        Ghost(4, 1)->ItemOnGhost = EItemTypeOnGhost::TIE;       // own, id 6
        Ghost(5, 1)->ItemOnGhost = EItemTypeOnGhost::SACRIFICE; // own, id 7
        Ghost(3, 1)->ItemOnGhost = EItemTypeOnGhost::SPY;       // own, id 5
        Ghost(3, 4)->ItemOnGhost = EItemTypeOnGhost::TIE;       // the opponent's, id 9
        Ghost(4, 4)->ItemOnGhost = EItemTypeOnGhost::SACRIFICE; // the opponent's, id 10
    }
    static std::vector<std::string> Lines(const TArray<FString>& In)
    {
        std::vector<std::string> Out;
        for (const FString& L : In)
            Out.push_back(std::string(*L));
        return Out;
    }
    FTestWorld W;
};
} // namespace

TEST_F(FrontEnd, BoardFromPlayer1sSeatShowsMarksAndGazeAndHidesTheOpponentsColours)
{
    SetUpBoard();
    FBoardView::FOptions O;
    O.GazeSquareId = 3 * 8 + 5; // f4
    // clang-format off
    const std::vector<std::string> Expected = {
        "   h   g   f   e   d   c   b   a",
        "6  G   .   x   x   x   x   .   G",
        "5  #   .   x   x   xt  x   .   #",
        "4  #   .  <. > .   .   .@  .   #",
        "3  #   .   .   .   .!  .   .   #",
        "2  #   .   Rs  Bt  Ry  B   .   #",
        "1  G  {. } R   R   B  [B ](. ) G",
    };
    // clang-format on
    EXPECT_EQ(Lines(FBoardView::Render(Board(), O)), Expected);
}

TEST_F(FrontEnd, VisualizeShowsTheOpponentsColoursButNotTheirSecretMarks)
{
    SetUpBoard();
    FBoardView::FOptions O;
    O.bRevealOpponent = true;
    const std::vector<std::string> Rendered = Lines(FBoardView::Render(Board(), O));
    ASSERT_EQ(Rendered.size(), 7u);
    EXPECT_EQ(Rendered[1], "6  G   .   b   b   r   r   .   G");
    EXPECT_EQ(Rendered[2], "5  #   .   r   b   rt  b   .   #");
}

TEST_F(FrontEnd, BoardFromPlayer2sSeatIsMirrored)
{
    SetUpBoard();
    FBoardView::FOptions O;
    O.bPlayer1Side = false;
    O.LocalPlayerId = 2;
    const std::vector<std::string> Rendered = Lines(FBoardView::Render(Board(), O));
    ASSERT_EQ(Rendered.size(), 7u);
    EXPECT_EQ(Rendered[0], "   a   b   c   d   e   f   g   h");
    EXPECT_EQ(Rendered[1], "1  G  (. )[x ] x   x   x  {. } G");
    EXPECT_EQ(Rendered[2], "2  #   .   x   x   xt  x   .   #");
    EXPECT_EQ(Rendered[5], "5  #   .   B   Rt  Bs  R   .   #");
}

TEST_F(FrontEnd, StatusTellsTheArrangementCountdownTheTurnAndTheScore)
{
    FMatchWatch Watch;
    ASSERT_TRUE(RunUntil("[INFO] Phase Arranging", 20));
    Watch.Update(W.World());
    EXPECT_EQ(std::string(*Watch.Status().Turn), "Arrange your ghosts: 30 s left (Enter on two of them swaps them)");
    W.Frames(61); // a little over a second
    Watch.Update(W.World());
    EXPECT_EQ(std::string(*Watch.Status().Turn), "Arrange your ghosts: 29 s left (Enter on two of them swaps them)");

    ASSERT_TRUE(RunUntil("[INFO] Phase Game"));
    Game()->Player1BattleState->KillBlueNum = 2;
    Game()->Player1BattleState->KillRedNum = 1;
    Game()->Player2BattleState->KillBlueNum = 1;
    const std::vector<std::string> Told = Lines(Watch.Update(W.World(), 5 * 8 + 2));
    const std::vector<std::string> Captures = {"You took a blue ghost", "You took a blue ghost", "You took a red ghost",
                                               "The opponent took one of your blue ghosts"};
    EXPECT_EQ(Told, Captures);
    const std::vector<std::string> Expected = {
        "Your turn: Enter on a ghost, then on a square (1-8 an item)",
        "You took 2 blue, 1 red | The opponent took 1 blue, 0 red",
        "In effect: no item",
        "The opponent looks at c6",
    };
    EXPECT_EQ(Lines(Watch.StatusLines()), Expected);

    Game()->InputActive = false; // the turn handed over
    Watch.Update(W.World());
    EXPECT_EQ(std::string(*Watch.Status().Turn), "Opponent's turn");
}

// The end of the match: four blue ghosts taken win for the taker.
TEST_F(FrontEnd, StatusTellsTheResult)
{
    for (const bool bLocalWins : {true, false})
    {
        SCOPED_TRACE(bLocalWins);
        FTestWorld Fresh(Level());
        for (int32 I = 0; I < 60 * 120 && !Fresh.Shown("[INFO] Phase Game"); ++I)
            Fresh.Frames(1);
        auto* Game = Fresh.First<AWispenGameManager>();
        (bLocalWins ? Game->Player1BattleState : Game->Player2BattleState)->KillBlueNum = 4;
        FMatchWatch Watch;
        Watch.Update(Fresh.World());
        EXPECT_NE(std::string(*Watch.Status().Turn).rfind("You ", 0), 0u);
        int32 Winner = -1, Loser = -1;
        ASSERT_TRUE(Game->CheckGameEnd(Winner, Loser, true));
        Watch.Update(Fresh.World());
        EXPECT_EQ(std::string(*Watch.Status().Turn), bLocalWins ? "You win. q quits" : "You lose. q quits");
    }
}

TEST_F(FrontEnd, ALocalVisualizeRevealsUntilTheNextMoveEnds)
{
    FMatchWatch Watch;
    ASSERT_TRUE(RunUntil("[INFO] Phase Game"));
    Watch.Update(W.World());
    EXPECT_FALSE(Watch.Status().Board.bRevealOpponent);
    W.First<AMatchDirector>()->ChooseItem(int32(EItemType::VISUALIZE));
    W.Frames(1);
    const TArray<FString> Told = Watch.Update(W.World());
    ASSERT_EQ(Told.Num(), 1);
    EXPECT_EQ(std::string(*Told[0]), "You used Visualize: the opponent's colours are shown until the next move ends");
    EXPECT_TRUE(Watch.Status().Board.bRevealOpponent);
    EXPECT_EQ(std::string(*Watch.StatusLines()[2]), "In effect: Visualize (yours)");

    // Move the ghost at (2,1) one row up; the move's end ends the Visualize.
    Game()->MoveGhost(1 * 8 + 2, 2 * 8 + 2, false);
    ASSERT_TRUE(RunUntil("[INFO] ***ItemVisualize expired***", 120));
    const TArray<FString> Ended = Watch.Update(W.World());
    ASSERT_EQ(Ended.Num(), 1);
    EXPECT_EQ(std::string(*Ended[0]), "Your Visualize ended: the opponent's colours are hidden again");
    EXPECT_FALSE(Watch.Status().Board.bRevealOpponent);
}

TEST_F(FrontEnd, TheOpponentsItemsAreToldInPlainWordsAndTheirSecretsKept)
{
    FMatchWatch Watch;
    ASSERT_TRUE(RunUntil("[INFO] Phase Game"));
    Watch.Update(W.World());
    struct FCase
    {
        EItemType Item;
        int32 Target;
        const char* Told;
        const char* InEffect;
    };
    const FCase Cases[] = {
        {EItemType::PROHIBIT, 2 * 8 + 3, "The opponent prohibited d3: no ghost may move there",
         "Prohibit d3 (opponent's)"},
        {EItemType::WARP, 3 * 8 + 6,
         "The opponent set a warp on g4: the next ghost to stop there is sent to a random free square",
         "Warp g4 (opponent's)"},
        {EItemType::TIE, 9, "The opponent tied their ghost on d5: an attack on it is blocked", "Tie d5 (opponent's)"},
        {EItemType::SACRIFICE, 10, "The opponent used Sacrifice on one of their ghosts", "Sacrifice (opponent's)"},
        {EItemType::SPY, 11, "The opponent used Spy on one of their ghosts", "Spy (opponent's)"},
        {EItemType::STEAL, 0, "The opponent used Steal: it lasts 6 more moves", "Steal (opponent's), 6 moves"},
    };
    FString InEffect = "In effect: ";
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Told);
        Game()->setItem(C.Item, true); // a received use, as the command receiver makes it
        Game()->UseItem(C.Target, 0, 0, true);
        W.Frames(1);
        const TArray<FString> Told = Watch.Update(W.World());
        ASSERT_EQ(Told.Num(), 1);
        EXPECT_EQ(std::string(*Told[0]), C.Told);
        InEffect += (&C == Cases ? "" : ", ") + FString(C.InEffect);
        EXPECT_EQ(std::string(*Watch.StatusLines()[2]), std::string(*InEffect));
    }
    // The board shows the square marks and the opponent's tie, not their Sacrifice or Spy.
    const std::vector<std::string> Rendered = Lines(FBoardView::Render(Board(), Watch.Status().Board));
    EXPECT_EQ(Rendered[2], "5  #   .   x   x   xt  x   .   #");
    EXPECT_EQ(Rendered[3], "4  #   .@  .   .   .   .   .   #");
    EXPECT_EQ(Rendered[4], "3  #   .   .   .   .!  .   .   #");
}

TEST_F(FrontEnd, AimingAnItemSaysWhatToDo)
{
    FMatchWatch Watch;
    ASSERT_TRUE(RunUntil("[INFO] Phase Game"));
    W.First<AMatchDirector>()->ChooseItem(int32(EItemType::TIE));
    W.Frames(1);
    Watch.Update(W.World());
    EXPECT_EQ(std::string(*Watch.StatusLines()[2]),
              "Aiming Tie: Enter puts it on one of your ghosts; w/a/s/d move, Esc cancels");
}

TEST(Screen, LogCountsRepeatsWrapsLongNoticesAndShowsTheNewestThatFit)
{
    FScreen Screen(true);
    Screen.SetSize(14, 40);
    Screen.OnNotice("[INFO] one");
    for (int I = 0; I < 3; ++I)
        Screen.OnNotice("[WARN] Turn to me");
    Screen.OnNotice("[INFO] a notice that is longer than the forty columns of the screen");
    const std::vector<std::string> Lines = Screen.Compose({});
    // Without a match: the status (3 lines), a blank, the legend beside no board (none: too
    // narrow), a blank, the keys wrapped on 40 columns (3 lines), the log's rule, the log.
    const std::vector<std::string> Expected = {
        "Starting",
        "You took 0 blue, 0 red | The opponent to",
        "In effect: no item",
        "",
        "",
        "arrows move  Enter yes  Esc no  1-8 item",
        "  w/a/s/d aim  PgUp/PgDn log  ? help  q ",
        "quit",
        "-- Log ---------------------------------",
        "[INFO] one",
        "[WARN] Turn to me (x3)",
        "[INFO] a notice that is longer than the ",
        "forty columns of the screen",
    };
    EXPECT_EQ(Lines, Expected);

    // Wide characters take two columns and are never cut in half.
    Screen.SetSize(14, 20);
    Screen.OnNotice("[WARN] \u30d7\u30ec\u30a4\u30e4\u30fcA\u306f\u30ea\u30fc\u30c1\u3067\u3059\uff01");
    const std::vector<std::string> Narrow = Screen.Compose({});
    EXPECT_EQ(Narrow[12], "[WARN] \u30d7\u30ec\u30a4\u30e4\u30fcA\u306f");
    EXPECT_EQ(Narrow[13], "\u30ea\u30fc\u30c1\u3067\u3059\uff01");

    Screen.SetSize(14, 40);
    Screen.ToggleHelp();
    const std::vector<std::string> Help = Screen.Compose({});
    EXPECT_EQ(Help[8], "-- Help (? closes) ---------------------");
    EXPECT_EQ(Help[9], "Keys");
}

TEST(Options, WholeNumbersOutOfRangeOrNotNumbersAreRefused)
{
    struct FCase
    {
        const char* CommandLine;
        bool bOk;
        int64 Value;
        const char* Error;
    };
    const FCase Cases[] = {
        {"", true, 7, ""},
        {"-frames=0", true, 0, ""},
        {"-frames=120", true, 120, ""},
        {"-frames=9223372036854775807", true, INT64_MAX, ""},
        {"-frames=9223372036854775808", false, 7,
         "-frames=9223372036854775808 is out of range: -frames= takes a whole number from 0 to 9223372036854775807"},
        {"-frames=99999999999999999999", false, 7,
         "-frames=99999999999999999999 is out of range: -frames= takes a whole number from 0 to 9223372036854775807"},
        {"-frames=-1", false, 7,
         "-frames=-1 is out of range: -frames= takes a whole number from 0 to 9223372036854775807"},
        {"-frames=abc", false, 7,
         "-frames=abc is not a whole number: -frames= takes a whole number from 0 to 9223372036854775807"},
        {"-frames=12x", false, 7,
         "-frames=12x is not a whole number: -frames= takes a whole number from 0 to 9223372036854775807"},
        {"-frames=", false, 7,
         "-frames= is not a whole number: -frames= takes a whole number from 0 to 9223372036854775807"},
        {"-frames=1-2", false, 7,
         "-frames=1-2 is not a whole number: -frames= takes a whole number from 0 to 9223372036854775807"},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.CommandLine);
        int64 Out = -5;
        std::string Error;
        EXPECT_EQ(WispenOptions::ReadWholeNumber(C.CommandLine, "-frames=", 0, INT64_MAX, 7, Out, Error), C.bOk);
        if (C.bOk)
        {
            EXPECT_EQ(Out, C.Value);
        }
        EXPECT_EQ(Error, C.Error);
    }
}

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
    return Io;
}
termios Cooked()
{
    termios T{};
    T.c_lflag = ICANON | ECHO | ISIG;
    T.c_cc[VMIN] = 1;
    T.c_cc[VTIME] = 0;
    return T;
}
bool SameModes(const termios& A, const termios& B)
{
    return A.c_lflag == B.c_lflag && A.c_cc[VMIN] == B.c_cc[VMIN] && A.c_cc[VTIME] == B.c_cc[VTIME];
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
        EXPECT_EQ(GModes.c_lflag, tcflag_t(ISIG)); // signals stay on: Ctrl-C, Ctrl-\ and Ctrl-Z still work
        EXPECT_EQ(GModes.c_cc[VMIN], 0);
        Terminal.Leave();
        EXPECT_TRUE(SameModes(GModes, Cooked()));
        ASSERT_TRUE(Terminal.Resume()); // after a stop: raw again with the modes saved first
        EXPECT_EQ(GModes.c_lflag, tcflag_t(ISIG));
    }
    EXPECT_TRUE(SameModes(GModes, Cooked())); // the destructor leaves it as found
}
