/*
 * Remembers what the board's actors last showed and draws the board from it as lines of text. The
 * Show methods write into one state shared by the whole program and raise its changed flag;
 * TakeChanged reads and lowers that flag, so a caller can redraw only when something was shown.
 * Render joins the remembered state with the board's live cells: it mirrors columns and rows for
 * the player's seat, then writes four characters for each square. Drawing only reads the state, so
 * it never counts as a change itself.
 */
#include "BoardView.h"
#include "BoardGeometry.h"
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
// The maps use actor addresses purely as keys and own nothing. No single entry is erased in this
// file; Reset drops them all together.
struct FViewState
{
    std::map<const UObject*, ESquareHighlightType> Highlights;
    std::map<const UObject*, int32> Colours; // 0 blue, 1 red
    std::map<const UObject*, bool> Selected;
    std::map<const UObject*, bool> Dead;
    std::map<const UObject*, bool> Finished; // the ghost's end of the match: won or lost
    // Starts true, so the first TakeChanged after start-up or Reset asks for a drawing even before
    // any actor has shown something.
    bool bChanged = true;
};
FViewState& View()
{
    static FViewState V;
    return V;
}
} // namespace

void FBoardView::ShowHighlight(const ASquareActor* Square, ESquareHighlightType Type)
{
    // A second call for the same square overwrites the first, so a highlight is cleared by showing
    // another type, not by removing the entry.
    View().Highlights[Square] = Type;
    View().bChanged = true;
}

void FBoardView::ShowColour(const AGhostActor* Ghost, const FVector& Rgb)
{
    // Only the red part decides: an X of 0.8 is stored as 1 (red), while 0.2 or exactly 0.5 is
    // stored as 0 (blue).
    View().Colours[Ghost] = Rgb.X > 0.5f ? 1 : 0;
    View().bChanged = true;
}

void FBoardView::ShowSelected(const AGhostActor* Ghost, bool bSelected)
{
    View().Selected[Ghost] = bSelected;
    View().bChanged = true;
}

void FBoardView::ShowDead(const AGhostActor* Ghost)
{
    // PieceOf only asks whether an entry exists, so a ghost once marked stays off the drawing
    // until Reset.
    View().Dead[Ghost] = true;
    View().bChanged = true;
}

void FBoardView::ShowFinish(const AGhostActor* Ghost, bool bWin)
{
    View().Finished[Ghost] = bWin;
    View().bChanged = true;
}

// Returns 1 when the local player won, 0 when it lost and -1 while that is unknown.
int32 FBoardView::Result(const ABoardManager* Board, int32 LocalPlayerId)
{
    if (!Board || View().Finished.empty()) // no ghost has shown the end of the match yet
        return -1;
    // The first ghost on the board with a recorded end decides. The comparison turns that ghost's
    // outcome into the local player's: an opponent's ghost that lost gives false == false, so 1;
    // an opponent's ghost that won gives true == false, so 0.
    for (const ACellActor* Cell : Board->Cells)
        if (const AGhostActor* G = Cell ? Cell->GhostActor : nullptr)
            if (const auto F = View().Finished.find(G); F != View().Finished.end())
                return F->second == (G->OwnerPlayerId == LocalPlayerId) ? 1 : 0;
    return -1;
}

void FBoardView::Reset() { View() = FViewState(); }

bool FBoardView::TakeChanged()
{
    // Reading uses the flag up: with two callers, the first gets true and the second false until
    // something is shown again.
    const bool bChanged = View().bChanged;
    View().bChanged = false;
    return bChanged;
}

FString FBoardView::SquareName(int32 Column, int32 Row)
{
    // The limits keep each part to one character: columns 0 to 25 become a to z and rows 0 to 8
    // become 1 to 9. Column 2, row 4 is "c5".
    if (Column < 0 || Column > 25 || Row < 0 || Row > 8)
        return FString("?");
    return FString(std::string{char('a' + Column), char('1' + Row)});
}

FString FBoardView::SquareName(const ASquareActor* Square)
{
    return Square ? SquareName(Square->Column, Square->Row) : FString("?");
}

namespace
{
char PieceOf(const FViewState& V, const ASquareActor* Square, const AGhostActor* G, const FBoardView::FOptions& O)
{
    // A dead ghost is treated as absent, so the square beneath it is drawn instead.
    if (G && !V.Dead.count(G))
    {
        // The star comes before the colour letters, so a selected ghost's colour is not visible
        // while it is selected.
        if (const auto Sel = V.Selected.find(G); Sel != V.Selected.end() && Sel->second)
            return '*';
        const auto Shown = V.Colours.find(G);
        // The colour last shown wins over the ghost's own Color. An own ghost whose colour has not
        // been shown yet is drawn as '?', not by its real colour.
        const int32 Colour = Shown == V.Colours.end() ? G->Color : Shown->second;
        if (G->OwnerPlayerId == O.LocalPlayerId)
            return Shown == V.Colours.end() ? '?' : Colour == 0 ? 'B' : 'R';
        if (!O.bRevealOpponent)
            return 'x'; // the opponent's colours stay hidden
        // Even when revealing, a colour other than 0 or 1 falls back to 'x'.
        return Colour == 0 ? 'b' : Colour == 1 ? 'r' : 'x';
    }
    if (!Square || BoardRules::IsFiller(Square->SquareType))
        return '#';
    if (BoardRules::IsGoal(Square->SquareType))
        return 'G';
    return '.';
}

// The local player's selected ghost and where it stands, if there is one.
const ACellActor* SelectedOwnCell(const FViewState& V, const ABoardManager* Board, const FBoardView::FOptions& O)
{
    for (const ACellActor* Cell : Board->Cells)
        if (const AGhostActor* G = Cell ? Cell->GhostActor : nullptr; G && G->OwnerPlayerId == O.LocalPlayerId)
            if (const auto Sel = V.Selected.find(G); Sel != V.Selected.end() && Sel->second)
                return Cell;
    return nullptr;
}

// A cell shown movable is drawn "can go" only where the move cursor lets the selected ghost go:
// the movable-cell marking also shows prohibited squares.
ESquareHighlightType Drawn(ESquareHighlightType Shown, const ACellActor* Cell, const ACellActor* Selected,
                           const FBoardView::FOptions& O)
{
    // Without a selected ghost of the local player there is no mover to test, so the shown type is
    // kept.
    if (Shown != ESquareHighlightType::SH_Movable || !Selected)
        return Shown;
    const BoardRules::FSquare Ghost = SquareFacts(Selected);
    const BoardRules::FSquare Target = SquareFacts(Cell);
    const BoardRules::FMover Mover{O.LocalPlayerId, Ghost.GhostColor, O.bPlayer1Side};
    // Any refusal, whatever its reason, turns the round frame into the curly one when Render picks
    // the frame.
    const bool bCanGo = BoardRules::CursorRefusal(BoardRules::PatternEntry(Ghost.At, Target.At), Target, Mover) ==
                        BoardRules::ERefusal::None;
    return bCanGo ? Shown : ESquareHighlightType::SH_NotMovable;
}

char MarkOf(const ASquareActor* Square, const AGhostActor* G, const FBoardView::FOptions& O)
{
    // There is room for one mark, and a ghost's item is tried before the square's. Only when the
    // ghost yields no mark does the square's own get its turn.
    if (G)
    {
        const bool bOwn = G->OwnerPlayerId == O.LocalPlayerId;
        switch (G->ItemOnGhost)
        {
        case EItemTypeOnGhost::TIE: return 't';
        case EItemTypeOnGhost::SACRIFICE:
            // An opponent's sacrifice or spy is not drawn: the case breaks out to the square's
            // mark, so the text does not give the item away. A tie is drawn for both sides.
            if (bOwn)
                return 's';
            break;
        case EItemTypeOnGhost::SPY:
            if (bOwn)
                return 'y';
            break;
        default: break;
        }
    }
    if (Square && BoardRules::IsProhibited(Square->ItemOnSquare))
        return '!';
    if (Square && Square->ItemOnSquare == EItemTypeOnSquare::WARP)
        return '@';
    return ' ';
}
} // namespace

TArray<FString> FBoardView::Render(const ABoardManager* Board, bool bPlayer1Side, int32 LocalPlayerId)
{
    FOptions O;
    O.bPlayer1Side = bPlayer1Side;
    O.LocalPlayerId = LocalPlayerId;
    return Render(Board, O);
}

TArray<FString> FBoardView::Render(const ABoardManager* Board, const FOptions& O)
{
    TArray<FString> Lines;
    if (!Board || Board->Cells.Num() == 0)
        return Lines;
    const FViewState& V = View();
    const int32 W = Board->BoardWidth, H = Board->BoardHeight;
    const ACellActor* Selected = SelectedOwnCell(V, Board, O);
    // The seat's mirroring: what the player's Right and Up keys step to is right and up here.
    int32 RightColumn = 0, RightRow = 0, UpColumn = 0, UpRow = 0;
    BoardGeometry::StepOffset(BoardGeometry::SeatStep(EDirectionU::Right, O.bPlayer1Side), RightColumn, RightRow);
    BoardGeometry::StepOffset(BoardGeometry::SeatStep(EDirectionU::Up, O.bPlayer1Side), UpColumn, UpRow);
    // Turns a position on the screen into a board column. With W = 6 and a mirrored seat, the
    // leftmost position J = 0 shows column 5.
    const auto ColumnAt = [&](int32 J) { return RightColumn > 0 ? J : W - 1 - J; };
    const auto RowAt = [&](int32 I) { return UpRow > 0 ? H - 1 - I : I; };
    std::string Header = "  ";
    // Each letter is the second of four characters after a two-character margin, which puts it
    // directly above the piece character of its column.
    for (int32 J = 0; J < W; ++J)
        Header += std::string{' ', char('a' + ColumnAt(J)), ' ', ' '};
    while (!Header.empty() && Header.back() == ' ')
        Header.pop_back();
    Lines.Add(FString(Header));
    // Each square's cell looked up once (the first cell of a square, as FindCell answers).
    std::vector<const ACellActor*> CellAt(std::size_t(std::max(W, 0)) * std::size_t(std::max(H, 0)), nullptr);
    // Squares outside the board's width and height are passed over, because they would index
    // beyond the vector. The index is Row * W + Column: row 2, column 3 on a board 6 wide is 15.
    for (const ACellActor* Cell : Board->Cells)
        if (const ASquareActor* Square = Cell ? Cell->SquareActor : nullptr;
            Square && Square->Column >= 0 && Square->Column < W && Square->Row >= 0 && Square->Row < H)
            if (const ACellActor*& At = CellAt[std::size_t(Square->Row) * W + Square->Column]; !At)
                At = Cell;
    for (int32 I = 0; I < H; ++I)
    {
        const int32 Row = RowAt(I);
        std::string Line{char('1' + Row), ' '};
        for (int32 J = 0; J < W; ++J)
        {
            const int32 Column = ColumnAt(J);
            // A position without a cell stays null here and PieceOf draws it as filler.
            const ACellActor* Cell = CellAt[std::size_t(Row) * W + Column];
            const ASquareActor* Square = Cell ? Cell->SquareActor : nullptr;
            const AGhostActor* G = Cell ? Cell->GhostActor : nullptr;
            const auto Shown = Square ? V.Highlights.find(Square) : V.Highlights.end();
            const ESquareHighlightType Highlight =
                Drawn(Shown == V.Highlights.end() ? ESquareHighlightType::SH_None : Shown->second, Cell, Selected, O);
            // A negative GazeSquareId means no gaze, so it must not be compared with the square
            // ids.
            const bool bGaze = Square && O.GazeSquareId >= 0 && Square->SquareId == O.GazeSquareId;
            // One frame per square: a highlight hides the gaze marks, which appear only where none
            // of the three highlight types applies.
            const char* Frame = Highlight == ESquareHighlightType::SH_Selected     ? "[]"
                                : Highlight == ESquareHighlightType::SH_Movable    ? "()"
                                : Highlight == ESquareHighlightType::SH_NotMovable ? "{}"
                                : bGaze                                            ? "<>"
                                                                                   : "  ";
            // Frame, piece, mark, frame: an own blue tied ghost under the cursor reads "[Bt]".
            Line += std::string{Frame[0], PieceOf(V, Square, G, O), MarkOf(Square, G, O), Frame[1]};
        }
        while (!Line.empty() && Line.back() == ' ')
            Line.pop_back();
        Lines.Add(FString(Line));
    }
    return Lines;
}

TArray<FString> FBoardView::Legend()
{
    // The symbols repeat those chosen in PieceOf, MarkOf and Render, so a symbol changed there
    // must be changed here too.
    TArray<FString> L;
    L.Add("[ ] cursor  ( ) can go  { } cannot");
    L.Add("< > the opponent looks there");
    L.Add("B R yours  x theirs  b r Visualized");
    L.Add("* selected  # filler  G goal");
    L.Add("! prohibited  @ warp entrance");
    L.Add("t tied  s sacrificed  y spy");
    return L;
}
