#pragma once
#include "BoardView.h"
#include "Containers.h"
#include "UnrealString.h"
#include <map>

class UWorld;
class IItemInterface;

// What the terminal shows about the match beside the board, read each frame from the level's
// actors (state manager, game manager, item manager, score actors, board marks), and the item
// effects told in plain words as they appear.
class FMatchWatch
{
public:
    struct FStatus
    {
        bool bBoard = false;               // a board exists to be drawn
        FBoardView::FOptions Board;        // seat, reveal and gaze for the board picture
        FString Turn = "Starting";         // whose turn it is, or the stage of the match
        int32 TakenBlue = 0, TakenRed = 0; // the opponent's ghosts the local player took
        int32 LostBlue = 0, LostRed = 0;   // the local player's ghosts the opponent took
        FString Item;                      // the item being aimed, with what to do, or empty
        TArray<FString> InEffect;          // the items in effect, one entry each
        FString Gaze;                      // the square the opponent looks at, or empty
    };

    // Reads the world after a frame; GazeSquareId is the square the opponent looks at, or -1.
    // Returns the sentences about item effects that appeared since the last call.
    TArray<FString> Update(UWorld* World, int32 GazeSquareId = -1);
    const FStatus& Status() const { return Current; }
    // The status as lines of text: turn, score, item.
    TArray<FString> StatusLines() const;

private:
    struct FSeen
    {
        int32 Type = -1;
        bool bMine = false;
        FString Where; // the square of a square item or of a ghost item's ghost
    };
    std::map<const IItemInterface*, FSeen> Active;
    TArray<std::pair<const void*, int32>> GhostSquares; // ghost -> square id
    FStatus Current;
};
