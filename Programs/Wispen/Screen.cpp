#include "Screen.h"
#include "GameplayStatics.h"
#include "Terminal.h"
#include <algorithm>
#include <cstdio>

namespace
{
constexpr size_t MaxEntries = 500;
constexpr int LegendColumn = 37; // the legend starts right of the board's 34 columns

// Display width of one code point: East Asian wide and full-width forms take two columns.
int Width(char32_t C)
{
    return (C >= 0x1100 && C <= 0x115F) || (C >= 0x2E80 && C <= 0xA4CF) || (C >= 0xAC00 && C <= 0xD7A3) ||
                   (C >= 0xF900 && C <= 0xFAFF) || (C >= 0xFF00 && C <= 0xFF60) || (C >= 0xFFE0 && C <= 0xFFE6)
               ? 2
               : 1;
}

// Splits UTF-8 text into pieces of at most Columns display columns, cutting only between
// code points.
std::vector<std::string> Wrap(const std::string& Text, int Columns)
{
    std::vector<std::string> Out;
    std::string Line;
    int Used = 0;
    for (size_t I = 0; I < Text.size();)
    {
        const unsigned char B = Text[I];
        const size_t Len = B < 0x80 ? 1 : (B >> 5) == 6 ? 2 : (B >> 4) == 14 ? 3 : (B >> 3) == 30 ? 4 : 1;
        char32_t C = Len == 1 ? B : B & (0xFF >> (Len + 1));
        for (size_t K = 1; K < Len && I + K < Text.size(); ++K)
            C = (C << 6) | (Text[I + K] & 0x3F);
        const int W = Width(C);
        if (Used + W > Columns && !Line.empty())
        {
            Out.push_back(Line);
            Line.clear();
            Used = 0;
        }
        Line.append(Text, I, Len);
        Used += W;
        I += Len;
    }
    if (!Line.empty() || Out.empty())
        Out.push_back(Line);
    return Out;
}

std::string Cut(const std::string& Text, int Columns) { return Columns > 0 ? Wrap(Text, Columns).front() : ""; }

std::string Str(const FString& S) { return std::string(*S); }
} // namespace

void FScreen::Log(const std::string& Text)
{
    if (!bInPlace)
    {
        std::printf("%s\n", Text.c_str());
        return;
    }
    if (!Entries.empty() && Entries.back().Text == Text)
        ++Entries.back().Count; // a notice repeated at once is counted, not repeated
    else
        Entries.push_back({Text, 1});
    if (Entries.size() > MaxEntries)
        Entries.pop_front();
    bDirty = true;
}

void FScreen::OnNotice(const FString& Text) { Log(Str(Text)); }

void FScreen::ToggleHelp()
{
    bHelp = !bHelp;
    bDirty = true;
}

void FScreen::Scroll(int Pages)
{
    ScrollBack = std::max(0, ScrollBack + Pages * std::max(1, Rows / 3));
    bDirty = true;
}

void FScreen::SetSize(int InRows, int InCols)
{
    Rows = std::max(1, InRows);
    Cols = std::max(1, InCols);
    bDirty = true;
}

std::vector<std::string> FScreen::HelpLines()
{
    std::vector<std::string> L = {
        "Keys",
        "  arrows           move the cursor (up is always toward the opponent)",
        "  Enter            select a ghost, then where it goes; confirm an item",
        "  Esc, Backspace   cancel",
        "  1 to 8           choose an item on your turn",
        "  w/a/s/d          move an item's cursor while you aim it",
        "  PgUp/PgDn        scroll the log     ?  this help     q  quit (Ctrl-C too)",
        "Board",
    };
    for (const FString& Line : FBoardView::Legend())
        L.push_back("  " + Str(Line));
    const std::vector<std::string> Rest = {
        "Items",
        "  1 Steal       in effect for 6 moves",
        "  2 Visualize   shows the opponent's colours until the next move ends",
        "  3 Warp        sends the next ghost to stop on that square to a random free one",
        "  4 Prohibit    no ghost may move onto that square",
        "  5 Dispel      clears a Warp or a Prohibit",
        "  6 Tie         an attack on your tied ghost is blocked",
        "  7 Sacrifice   whoever takes that ghost loses the attacker too",
        "  8 Spy         you are told when that ghost is attacked",
        "Winning: take 4 of the opponent's blue ghosts, lose your 4 red ones,",
        "or bring a blue ghost onto a goal (G) on the opponent's side.",
    };
    L.insert(L.end(), Rest.begin(), Rest.end());
    return L;
}

std::vector<std::string> FScreen::Compose(const TArray<FString>& Board) const
{
    std::vector<std::string> Out;
    for (const FString& S : Watch.StatusLines())
        Out.push_back(Str(S));
    Out.push_back("");
    const TArray<FString> Legend = FBoardView::Legend();
    int32 LegendWidth = 0;
    for (const FString& L : Legend)
        LegendWidth = std::max(LegendWidth, L.Len());
    const bool bLegend = Cols >= LegendColumn + LegendWidth;
    for (int32 I = 0; I < std::max(Board.Num(), bLegend ? Legend.Num() : 0); ++I)
    {
        std::string Line = I < Board.Num() ? Str(Board[I]) : "";
        if (bLegend && I < Legend.Num())
            Line += std::string(size_t(std::max(1, LegendColumn - int(Line.size()))), ' ') + Str(Legend[I]);
        Out.push_back(Line);
    }
    Out.push_back("");
    for (const std::string& Keys :
         Wrap("arrows move  Enter yes  Esc no  1-8 item  w/a/s/d aim  PgUp/PgDn log  ? help  q quit", Cols))
        Out.push_back(Keys);
    Out.push_back(bHelp ? "-- Help (? closes) " : "-- Log ");

    // The rest of the rows: the help, or the newest log lines that fit.
    const int Left = std::max(0, Rows - int(Out.size()));
    std::vector<std::string> Body;
    if (bHelp)
        Body = HelpLines();
    else
    {
        for (const FEntry& E : Entries)
            for (const std::string& Piece :
                 Wrap(E.Count > 1 ? E.Text + " (x" + std::to_string(E.Count) + ")" : E.Text, Cols))
                Body.push_back(Piece);
        const int Back = std::min(ScrollBack, std::max(0, int(Body.size()) - Left));
        const int End = int(Body.size()) - Back;
        Body.assign(Body.begin() + std::max(0, End - Left), Body.begin() + End);
    }
    for (int I = 0; I < Left && I < int(Body.size()); ++I)
        Out.push_back(Body[I]);
    // The separator line is drawn full width.
    for (std::string& L : Out)
        if (L.rfind("-- ", 0) == 0)
            L += std::string(size_t(std::max(0, Cols - int(L.size()))), '-');
    Out.resize(size_t(std::min<int>(Rows, int(Out.size()))));
    for (std::string& L : Out)
        L = Cut(L, Cols);
    return Out;
}

void FScreen::Draw(const TArray<FString>& Board)
{
    std::string Frame = "\x1b[H";
    const std::vector<std::string> Lines = Compose(Board);
    for (size_t I = 0; I < Lines.size(); ++I)
    {
        // The game's own notices are dimmed, what the items did is bold.
        if (Lines[I].rfind("[", 0) == 0)
            Frame += "\x1b[2m" + Lines[I] + "\x1b[0m";
        else if (Lines[I].rfind("> ", 0) == 0)
            Frame += "\x1b[1m" + Lines[I] + "\x1b[0m";
        else
            Frame += Lines[I];
        Frame += "\x1b[K";
        if (I + 1 < Lines.size())
            Frame += "\r\n";
    }
    Frame += "\x1b[J";
    FTerminal::Write(Frame);
}

void FScreen::EndFrame(UWorld* World, int32 GazeSquareId)
{
    for (const FString& Told : Watch.Update(World, GazeSquareId))
        Log("> " + Str(Told));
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
        std::fflush(stdout);
        return;
    }
    std::vector<std::string> Status;
    for (const FString& L : Watch.StatusLines())
        Status.push_back(Str(L));
    if (Status != LastStatus)
    {
        LastStatus = Status;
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
    Draw(S.bBoard ? FBoardView::Render(Board, S.Board) : TArray<FString>());
}
