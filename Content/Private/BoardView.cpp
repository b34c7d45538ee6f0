#include "BoardView.h"
#include <map>

namespace
{
struct FViewState
{
    std::map<const UObject*, ESquareHighlightType> Highlights;
    std::map<const UObject*, int32> Colours; // 0 blue, 1 red
    std::map<const UObject*, bool> Selected;
    std::map<const UObject*, bool> Dead;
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
    View().Highlights[Square] = Type;
    View().bChanged = true;
}

void FBoardView::ShowColour(const AGhostActor* Ghost, const FVector& Rgb)
{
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
    View().Dead[Ghost] = true;
    View().bChanged = true;
}

void FBoardView::Reset() { View() = FViewState(); }

bool FBoardView::TakeChanged()
{
    const bool bChanged = View().bChanged;
    View().bChanged = false;
    return bChanged;
}

TArray<FString> FBoardView::Render(const ABoardManager* Board, bool bPlayer1Side, int32 LocalPlayerId)
{
    TArray<FString> Lines;
    if (!Board || Board->Cells.Num() == 0)
        return Lines;
    FViewState& V = View();
    const int32 W = Board->BoardWidth, H = Board->BoardHeight;
    for (int32 I = 0; I < H; ++I)
    {
        const int32 Row = bPlayer1Side ? H - 1 - I : I;
        FString Line;
        for (int32 J = 0; J < W; ++J)
        {
            const int32 Column = bPlayer1Side ? W - 1 - J : J;
            const ACellActor* Cell = Board->FindCell(Column, Row);
            const ASquareActor* Square = Cell ? Cell->SquareActor : nullptr;
            char Piece = ' ';
            if (!Square || Square->SquareType == ESquareType::SQ_Dummy)
                Piece = '#';
            else if (Square->SquareType == ESquareType::SQ_GoalPlayer1Side ||
                     Square->SquareType == ESquareType::SQ_GoalPlayer2Side)
                Piece = 'G';
            else
                Piece = '.';
            if (Cell && Cell->GhostActor && !V.Dead.count(Cell->GhostActor))
            {
                const AGhostActor* G = Cell->GhostActor;
                const auto Colour = V.Colours.find(G);
                if (G->OwnerPlayerId != LocalPlayerId)
                    Piece = 'x'; // the opponent's colours stay hidden
                else
                    Piece = Colour == V.Colours.end() ? '?' : Colour->second == 0 ? 'B' : 'R';
                if (const auto Sel = V.Selected.find(G); Sel != V.Selected.end() && Sel->second)
                    Piece = '*';
            }
            const auto H2 = Square ? V.Highlights.find(Square) : V.Highlights.end();
            const ESquareHighlightType Highlight =
                H2 == V.Highlights.end() ? ESquareHighlightType::SH_None : H2->second;
            const char* Frame = Highlight == ESquareHighlightType::SH_Selected     ? "[]"
                                : Highlight == ESquareHighlightType::SH_Movable    ? "()"
                                : Highlight == ESquareHighlightType::SH_NotMovable ? "{}"
                                                                                   : "  ";
            Line += FString(std::string{Frame[0], Piece, Frame[1]});
        }
        Lines.Add(Line);
    }
    return Lines;
}
