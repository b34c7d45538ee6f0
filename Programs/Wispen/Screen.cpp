/*
 * Keeps the log, the status and the view's settings, and turns them with the board into one
 * picture of the window's size. EndFrame takes the new sentences from the match watch into the
 * log, then either prints plain lines or, on a terminal, draws when something changed. The methods
 * that toggle, scroll or resize only change state and set bDirty; the next EndFrame does the
 * drawing. Draw and Compose both get their rows from ComposeLines, which settles the status
 * height, checks the window's size, and then fits the log or the help into the rows left.
 */
#include "Screen.h"
#include "Battle/Item/ItemCatalog.h"
#include "GameplayStatics.h"
#include "TerminalText.h"
#include <algorithm>
#include <cstdio>

namespace
{
constexpr size_t MaxEntries = 500; // per log
constexpr int LegendColumn = 37;   // the legend starts right of the board's 34 columns
constexpr int BoardColumns = 34;   // the row number, then 8 squares of four characters
constexpr int BoardLines = 7;      // the column letters and 6 rows
constexpr int LogLinesNeeded = 2;  // a window smaller than what shows two log lines is too small
constexpr int Indent = 2;          // continuation lines of wrapped text
constexpr int HelpColumn = 19;     // the help's words, after its keys

std::string Str(const FString& S) { return std::string(*S); }

// A help line: its key or name, then its words in the help's second column.
std::string Column(const std::string& Key, const std::string& Words)
{
    return Key + std::string(size_t(std::max(1, HelpColumn - int(Key.size()))), ' ') + Words;
}

std::string Counted(const std::string& Text, int Count)
{
    return Count > 1 ? Text + " (x" + std::to_string(Count) + ")" : Text;
}
} // namespace

// Without a terminal picture the line is printed and not kept. Otherwise a story line goes into
// both logs, with "> " before it in Everything and bare in Story, so either view can show it.
// Visible runs before the text is stored, so later wrapping measures what is shown.
void FScreen::Log(const std::string& Text, bool bStory)
{
    const std::string Shown = TerminalText::Visible(bStory ? "> " + Text : Text);
    if (!bInPlace)
    {
        std::printf("%s\n", Shown.c_str());
        return;
    }
    const auto Add = [](FLog& To, const std::string& Line, bool bIsStory) {
        // Only the last entry is compared: A, A, B, A becomes "A (x2)", B, A.
        if (!To.empty() && To.back().Text == Line)
            ++To.back().Count; // a line repeated at once is counted, not repeated
        else
            To.push_back({Line, 1, bIsStory});
        if (To.size() > MaxEntries)
            To.pop_front();
    };
    Add(Everything, Shown, bStory);
    if (bStory)
        Add(Story, TerminalText::Visible(Text), true);
    bDirty = true;
}

void FScreen::OnNotice(const FString& Text) { Log(Str(Text), false); }

void FScreen::OnStory(const FString& Text) { Log(Str(Text), true); }

void FScreen::ToggleHelp()
{
    bHelp = !bHelp;
    HelpTop = 0;
    bDirty = true;
}

void FScreen::ToggleLog()
{
    bVerbose = !bVerbose;
    // An offset into one log means nothing in the other, so the view returns to the newest lines.
    LogBack = 0;
    bDirty = true;
}

void FScreen::Scroll(int Pages)
{
    // A page is a third of the window, 8 lines of 24. HelpTop counts from the top and LogBack from
    // the end, hence the opposite signs for the same direction. The far limit depends on the
    // wrapping, so HelpRows and LogRows apply it.
    const int Page = std::max(1, Rows / 3);
    if (bHelp)
        HelpTop = std::max(0, HelpTop - Pages * Page);
    else
        LogBack = std::max(0, LogBack + Pages * Page);
    bDirty = true;
}

void FScreen::SetSize(int InRows, int InCols)
{
    // At least 1, so that no text is wrapped to a width of zero. The status height was measured at
    // the old width and starts over.
    Rows = std::max(1, InRows);
    Cols = std::max(1, InCols);
    StatusHeight = 0;
    bDirty = true;
}

std::vector<std::string> FScreen::HelpLines()
{
    const std::string Keys = Str(ItemCatalog::KeyRange());
    std::vector<std::string> L = {
        "Keys",
        "  arrows           move the cursor (up is always toward the opponent)",
        "  Enter            select a ghost, then where it goes; confirm an item",
        "  Esc, Backspace   cancel",
        Column("  " + Keys, "choose an item on your turn"),
        "  w/a/s/d          move an item's cursor while you aim it",
        "  PgUp/PgDn        scroll the log (or this help)",
        "  v                the story of the match, or every notice of the game",
        "  ?                this help",
        "  q                quit (Ctrl-C too; Ctrl-Z suspends)",
        "Board",
    };
    // The legend, the items and the two winning numbers come from their own tables and constants,
    // so the help follows a change there.
    for (const FString& Line : FBoardView::Legend())
        L.push_back("  " + Str(Line));
    L.push_back("Items");
    for (const std::string& Line : ItemHelpLines())
        L.push_back(Line);
    L.push_back(Str(FString::Printf("Winning: take %d of the opponent's blue ghosts, lose your %d red ones,",
                                    BoardRules::DefaultWinKillBlue, BoardRules::DefaultWinDeathRed)));
    L.push_back("or bring a blue ghost onto a goal (G) on the opponent's side.");
    return L;
}

// "  3 Warp           Enter sets it on an empty square; the next ghost ...", from the item table.
std::vector<std::string> FScreen::ItemHelpLines()
{
    std::vector<std::string> L;
    for (const FItemInfo& Item : ItemCatalog::Items)
        L.push_back(Column(std::string("  ") + Item.Key + " " + Item.Name,
                           (Item.Aiming ? "Enter " + std::string(Item.Aiming) : std::string("used at once")) + "; " +
                               Str(ItemCatalog::WordsOf(Item))));
    return L;
}

std::vector<std::string> FScreen::WrappedStatus(int Width) const
{
    std::vector<std::string> Out;
    for (const FString& Line : Watch.StatusLines())
        for (const std::string& Row : TerminalText::Wrap(TerminalText::Visible(Str(Line)), Width, Indent))
            Out.push_back(Row);
    return Out;
}

// Each status line wrapped at blanks; an empty optional line keeps its row. The block keeps the
// most rows it has taken at this size.
std::vector<std::string> FScreen::StatusRows()
{
    std::vector<std::string> Out = WrappedStatus(Cols);
    // StatusHeight is now at least the size of Out, so the resize only adds blank rows: after a
    // status of 6 rows, one of 5 gets one more.
    StatusHeight = std::max(StatusHeight, int(Out.size()));
    Out.resize(size_t(StatusHeight));
    return Out;
}

// A blank row, the board (or its rows left blank before there is one) with the legend beside
// it when the window is wide enough, a blank row.
std::vector<FScreen::FLine> FScreen::BoardRows(const TArray<FString>& Board) const
{
    const TArray<FString> Legend = FBoardView::Legend();
    int32 LegendWidth = 0;
    for (const FString& L : Legend)
        LegendWidth = std::max(LegendWidth, L.Len());
    // The legend shows at its full width or not at all: one 40 wide needs 77 columns.
    const bool bLegend = Cols >= LegendColumn + LegendWidth;
    std::vector<FLine> Out(1);
    // A board shorter than 7 lines, or none yet, leaves the text blank; the padding still puts the
    // legend at column 37.
    for (int32 I = 0; I < std::max<int32>(BoardLines, Board.Num()); ++I)
    {
        std::string Line = I < Board.Num() ? Str(Board[I]) : "";
        if (bLegend && I < Legend.Num())
            Line += std::string(size_t(std::max(1, LegendColumn - int(Line.size()))), ' ') + Str(Legend[I]);
        Out.push_back({Line});
    }
    Out.emplace_back();
    return Out;
}

std::vector<std::string> FScreen::KeyRows(int Width) const
{
    return TerminalText::Pack({"arrows move", "Enter yes", "Esc no", Str(ItemCatalog::KeyRange()) + " item",
                               "w/a/s/d aim", "PgUp/PgDn log", bVerbose ? "v story" : "v notices", "? help", "q quit"},
                              "  ", Width);
}

std::string FScreen::Rule() const
{
    const std::string Title = bHelp ? "-- Help (? closes) " : bVerbose ? "-- Log: every notice " : "-- Log ";
    return Title + std::string(size_t(std::max(0, Cols - TerminalText::Width(Title))), '-');
}

// The newest log lines that fit, LogBack lines up from the end.
std::vector<FScreen::FLine> FScreen::LogRows(int Count) const
{
    std::vector<FLine> Body;
    for (const FEntry& E : bVerbose ? Everything : Story)
    {
        const EStyle Style = !bVerbose ? EStyle::Plain : E.bStory ? EStyle::Bold : EStyle::Dim;
        for (std::string& Row : TerminalText::Wrap(Counted(E.Text, E.Count), Cols, Indent))
            Body.push_back({std::move(Row), Style});
    }
    // With 50 rows, Count 10 and LogBack 45, Back becomes 40 and rows 0 to 9 show. With fewer rows
    // than Count, Back is 0 and all of them show.
    const int Back = std::min(LogBack, std::max(0, int(Body.size()) - Count));
    const int End = int(Body.size()) - Back;
    return std::vector<FLine>(Body.begin() + std::max(0, End - Count), Body.begin() + End);
}

std::vector<FScreen::FLine> FScreen::WrappedHelp() const
{
    std::vector<FLine> Body;
    for (const std::string& Line : HelpLines())
        for (std::string& Row : TerminalText::Wrap(Line, Cols, HelpColumn)) // under the keys' words
            Body.push_back({std::move(Row)});
    return Body;
}

// The help from HelpTop on, as much as fits.
std::vector<FScreen::FLine> FScreen::HelpRows(std::vector<FLine> Body, int Count)
{
    // Stored back, so the next Scroll starts from what is on view; the limit also keeps the erase
    // below within Body. With 40 rows and Count 22, HelpTop is at most 18.
    HelpTop = std::min(HelpTop, std::max(0, int(Body.size()) - Count));
    Body.erase(Body.begin(), Body.begin() + HelpTop);
    Body.resize(std::min(Body.size(), size_t(std::max(0, Count))));
    return Body;
}

void FScreen::SizeNeeded(int& NeededRows, int& NeededCols) const
{
    NeededCols = std::max(Cols, BoardColumns);
    // StatusHeight was measured at Cols, so it counts only when the width tried is Cols.
    const int Status = std::max(int(WrappedStatus(NeededCols).size()), NeededCols == Cols ? StatusHeight : 0);
    // BoardRows of an empty board is 9 rows, and the 1 is the log's rule: a status of 3 rows and
    // keys of 2 need 3 + 9 + 2 + 1 + 2 = 17.
    NeededRows = Status + int(BoardRows({}).size()) + int(KeyRows(NeededCols).size()) + 1 + LogLinesNeeded;
}

std::vector<FScreen::FLine> FScreen::SmallWindow()
{
    int NeededRows = 0, NeededCols = 0;
    SizeNeeded(NeededRows, NeededCols);
    const std::vector<std::string> Message = {
        "This window is " + std::to_string(Cols) + "×" + std::to_string(Rows) + ": too small.",
        "Wispen needs at least " + std::to_string(NeededCols) + "×" + std::to_string(NeededRows) + ".",
        "The game goes on; q quits.",
    };
    std::vector<std::string> Wrapped;
    for (const std::string& Line : Message)
        for (const std::string& Row : TerminalText::Wrap(Line, Cols))
            Wrapped.push_back(Row);
    std::vector<FLine> Out(size_t(std::max(0, (Rows - int(Wrapped.size())) / 2)));
    for (const std::string& Row : Wrapped)
        Out.push_back({TerminalText::Centre(Row, Cols)});
    return Out;
}

std::vector<FScreen::FLine> FScreen::ComposeLines(const TArray<FString>& Board)
{
    std::vector<FLine> Out;
    // Must come before SizeNeeded, which reads the StatusHeight that StatusRows updates.
    for (std::string& Row : StatusRows())
        Out.push_back({std::move(Row)});
    int NeededRows = 0, NeededCols = 0;
    SizeNeeded(NeededRows, NeededCols);
    if (Rows < NeededRows || Cols < NeededCols)
        return SmallWindow();
    const std::vector<FLine> BoardPart = BoardRows(Board);
    std::vector<FLine> KeysPart;
    for (std::string& Row : KeyRows(Cols))
        KeysPart.push_back({std::move(Row)});
    const int Fixed = int(Out.size() + BoardPart.size() + KeysPart.size()) + 1;
    // The help goes where the log is when it fits there whole, else over the board and the keys.
    const int HelpOverBoard = Rows - int(Out.size()) - 1;
    std::vector<FLine> Help = bHelp ? WrappedHelp() : std::vector<FLine>();
    // In 50 rows with a status of 3, a board part of 9 and keys of 1, Fixed is 14, and a help of
    // up to 36 rows keeps the board in view. A longer one takes the place of the board and the
    // keys.
    const bool bHelpInLog = int(Help.size()) <= Rows - Fixed;
    if (!bHelp || bHelpInLog)
    {
        Out.insert(Out.end(), BoardPart.begin(), BoardPart.end());
        Out.insert(Out.end(), KeysPart.begin(), KeysPart.end());
    }
    Out.push_back({Rule()});
    const int Left = Rows - int(Out.size());
    const std::vector<FLine> Body =
        !bHelp ? LogRows(Left) : HelpRows(std::move(Help), bHelpInLog ? Left : HelpOverBoard);
    Out.insert(Out.end(), Body.begin(), Body.end());
    Out.resize(std::min(Out.size(), size_t(Rows)));
    // Cut before Draw adds its escape codes, which take no columns and must not be counted.
    for (FLine& L : Out)
        L.Text = TerminalText::Cut(L.Text, Cols);
    return Out;
}

std::vector<std::string> FScreen::Compose(const TArray<FString>& Board)
{
    std::vector<std::string> Out;
    for (FLine& L : ComposeLines(Board))
        Out.push_back(std::move(L.Text));
    return Out;
}

void FScreen::Draw(const TArray<FString>& Board)
{
    // Starts at the top left and writes over the old picture; clearing the window first could
    // flicker.
    std::string Frame = "\x1b[H";
    const std::vector<FLine> Lines = ComposeLines(Board);
    for (size_t I = 0; I < Lines.size(); ++I)
    {
        const FLine& L = Lines[I];
        Frame += L.Style == EStyle::Dim    ? "\x1b[2m" + L.Text + "\x1b[0m"
                 : L.Style == EStyle::Bold ? "\x1b[1m" + L.Text + "\x1b[0m"
                                           : L.Text;
        // Removes what a longer old line left to the right of the new text.
        Frame += "\x1b[K";
        // No line break after the last row: on the window's bottom row it would scroll the picture
        // up.
        if (I + 1 < Lines.size())
            Frame += "\r\n";
    }
    Frame += "\x1b[J";
    if (Out)
        Out(std::move(Frame));
}

void FScreen::EndFrame(UWorld* World, int32 GazeSquareId)
{
    // Runs first, so that the status read below is this frame's and the new sentences are in the
    // log before the drawing is decided.
    for (const FString& Told : Watch.Update(World, GazeSquareId))
        OnStory(Told);
    const bool bBoardChanged = FBoardView::TakeChanged();
    const FMatchWatch::FStatus& S = Watch.Status();
    auto* Board =
        World ? static_cast<ABoardManager*>(UGameplayStatics::GetActorOfClass(World, ABoardManager::StaticClass()))
              : nullptr;
    if (!bInPlace)
    {
        if (bBoardChanged && S.bBoard)
            for (const FString& L : FBoardView::Render(Board, S.Board))
                std::printf("| %s |\n", *L);
        // Plain output may go to a file or pipe, where stdout is buffered; the flush lets a reader
        // see the lines after each frame.
        std::fflush(stdout);
        return;
    }
    std::vector<std::string> Status;
    for (const FString& L : Watch.StatusLines())
        Status.push_back(Str(L));
    if (Status != LastStatus)
    {
        LastStatus = std::move(Status);
        bDirty = true;
    }
    if (S.Board.bRevealOpponent != bLastReveal) // Visualize's start and end change the picture too
    {
        bLastReveal = S.Board.bRevealOpponent;
        bDirty = true;
    }
    if (!bBoardChanged && !bDirty)
        return;
    bDirty = false;
    // Without a board Render is not called; the empty array makes BoardRows leave the board's rows
    // blank.
    Draw(S.bBoard ? FBoardView::Render(Board, S.Board) : TArray<FString>());
}
