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
void Reset();

// True once something shown has changed since the last call.
bool TakeChanged();
// Rows from the far side down; player 1 sits at row 0 and sees column 7 on the left.
// "[ ]" the cursor, "( )" a movable cell, "{ }" a cell that cannot be entered; B/R own ghosts,
// x the opponent's (their colours stay hidden), * the selected ghost, # filler, G goal.
TArray<FString> Render(const ABoardManager* Board, bool bPlayer1Side, int32 LocalPlayerId);
} // namespace FBoardView
