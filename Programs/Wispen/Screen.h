#pragma once
#include "MatchWatch.h"
#include <deque>
#include <string>
#include <vector>

// The game's picture: on a terminal the status, the board with its legend, the keys and a log
// of notices, redrawn in place; otherwise every notice and every change of the board as plain
// lines.
class FScreen
{
public:
    explicit FScreen(bool bInPlace) : bInPlace(bInPlace) {}

    // A notice of the game, kept in the log.
    void OnNotice(const FString& Text);
    void ToggleHelp();
    // Pages of the log: positive goes back to older lines.
    void Scroll(int Pages);
    void SetSize(int Rows, int Cols);
    void Invalidate() { bDirty = true; }

    // After a frame: reads the match and draws what changed. GazeSquareId: see FMatchWatch.
    void EndFrame(UWorld* World, int32 GazeSquareId = -1);
    // The last status, for a line after the terminal is given back.
    FString LastTurn() const { return Watch.Status().Turn; }

    // One full picture: Rows lines of at most Cols characters (no escape codes).
    std::vector<std::string> Compose(const TArray<FString>& Board) const;
    const FMatchWatch& GetWatch() const { return Watch; }

    static std::vector<std::string> HelpLines();

private:
    struct FEntry
    {
        std::string Text;
        int Count = 1;
    };
    void Log(const std::string& Text);
    void Draw(const TArray<FString>& Board);

    bool bInPlace;
    bool bDirty = true;
    bool bHelp = false;
    bool bLastReveal = false;
    int Rows = 24, Cols = 80;
    int ScrollBack = 0; // log lines hidden below the view
    std::deque<FEntry> Entries;
    FMatchWatch Watch;
    std::vector<std::string> LastStatus;
};
