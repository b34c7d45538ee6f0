#pragma once
#include "BoardView.h"
#include "Containers.h"
#include "MatchStory.h"
#include "UnrealString.h"
#include <map>

class AItemManager;
class AMatchDirector;
class APlayerBattleState;
class AWispenGameManager;
class AWispenStateManager;
class IItemInterface;
class UObject;
class UWorld;

// What the terminal shows about the match beside the board, read each frame from the level's
// actors (state manager, game manager, item manager, score actors, board marks), and what
// happened told in plain words: the match director's events as the story tells them, and the
// item effects as they appear and end.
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
        FString Connection;                // online: the server or the opponent is not answering, or empty
        FString Gaze;                      // the square the opponent looks at, or empty
        bool bOnlineLine = false;          // online: keep a line for the connection and the gaze
    };
    // How long the opponent may be silent while this machine waits on it before the status says so.
    static constexpr double OpponentQuietSeconds = 1.0;
    // The server's silence that the status tells: a third of its timeout, at most a second.
    static double ServerQuietSeconds(double TimeoutSeconds);

    // Reads the world after a frame; GazeSquareId is the square the opponent looks at, or -1.
    // Returns the sentences about what happened since the last call.
    TArray<FString> Update(UWorld* World, int32 GazeSquareId = -1);
    const FStatus& Status() const { return Current; }
    // How the match ended, with its reason, or empty while it goes on.
    const FString& Result() const { return Story.Result(); }

    // The status as lines, one per entry: turn, score, the items in effect, the item being aimed
    // (empty when none), and online a line that tells the server or the opponent not answering,
    // else the square the opponent looks at (empty when neither; there with bOnlineLine).
    TArray<FString> StatusLines() const;

private:
    // The level's actors that the status is read from.
    struct FLevel
    {
        AWispenGameManager* Game = nullptr;
        AWispenStateManager* State = nullptr;
        AMatchDirector* Director = nullptr;
        const ABoardManager* Board = nullptr;
        AItemManager* Items = nullptr;
        const APlayerBattleState* Me = nullptr;
        const APlayerBattleState* Opponent = nullptr;
        int32 LocalId = -1;
    };
    using FSeen = FMatchStory::FItemSeen;
    using FGhostSquares = TArray<std::pair<const void*, int32>>; // ghost -> square id, board order

    static FLevel Look(UWorld* World);
    void ReadSeat(const FLevel& L, int32 GazeSquareId);
    void ReadTurn(const FLevel& L);
    void ReadScore(const FLevel& L);
    static FGhostSquares ReadGhostSquares(const FLevel& L);
    void ReadItems(const FLevel& L, const FGhostSquares& Ghosts, TArray<FString>& Told);
    FSeen See(const FLevel& L, IItemInterface* Item, UObject* Object, const FGhostSquares& Ghosts) const;
    FMatchStory::FItemEnd HowEnded(const FLevel& L, const FSeen& Seen, const FGhostSquares& Ghosts) const;
    void ReadAiming(const FLevel& L);
    void ReadConnection(const FLevel& L);

    std::map<const IItemInterface*, FSeen> Active;
    FGhostSquares GhostSquares; // where the ghosts stood at the last call
    FStatus Current;
    FMatchStory Story;
};
