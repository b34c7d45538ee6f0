#pragma once
#include "BoardManager.h"

// What the default level's squares and ghosts have shown, as their content classes saw it,
// and a text picture of the board from the local player's seat.
namespace FBoardView
{
void ShowHighlight(const ASquareActor* Square, ESquareHighlightType Type);
void ShowColour(const AGhostActor* Ghost, const FVector& Rgb);
void ShowSelected(const AGhostActor* Ghost, bool bSelected);
void ShowDead(const AGhostActor* Ghost);
void ShowFinish(const AGhostActor* Ghost, bool bWin);
void Reset();

// True once something shown has changed since the last call.
bool TakeChanged();
// The end of the match as the local player's ghosts were told it: 1 won, 0 lost, -1 not yet.
int32 Result(const ABoardManager* Board, int32 LocalPlayerId);

struct FOptions
{
    bool bPlayer1Side = true;
    int32 LocalPlayerId = 1;
    // The opponent's colours are shown (the local player's Visualize is in effect).
    bool bRevealOpponent = false;
    // The square the opponent looks at, or -1.
    int32 GazeSquareId = -1;
};

// A square's name: column letter a to h, row number 1 to 6 ("a1" is column 0, row 0).
FString SquareName(int32 Column, int32 Row);
FString SquareName(const ASquareActor* Square);

// A line of column letters, then the rows from the far side down, each led by its row number;
// player 1 sits at row 0 and sees column h on the left. Each square is four characters: a
// frame, the piece, a mark, the frame again.
//   frames: "[ ]" the cursor, "( )" a movable cell, "{ }" one that cannot be entered,
//           "< >" the square the opponent looks at (when it has no frame of its own);
//   pieces: B/R own ghosts, x the opponent's (b/r while Visualize shows their colours),
//           * the selected ghost, . an empty square, # filler, G goal;
//   marks:  ! prohibited square, @ warp entrance, t tied ghost, s sacrificed ghost, y spy
//           (s and y only on own ghosts: the opponent does not see them).
TArray<FString> Render(const ABoardManager* Board, const FOptions& Options);
TArray<FString> Render(const ABoardManager* Board, bool bPlayer1Side, int32 LocalPlayerId);
// The legend of Render's characters, one entry a line.
TArray<FString> Legend();
} // namespace FBoardView
