#pragma once
#include "MatchWatch.h"
#include <deque>
#include <functional>
#include <string>
#include <vector>

// The game's picture. On a terminal: the status, the board with its legend, the keys and a log,
// redrawn in place, each frame handed whole to the output. The log tells the player's story;
// `v` shows every notice of the game instead (the story lines among them). Otherwise every
// notice, every story line and every change of the board as plain lines. Text that came from
// outside is made safe before it is shown.
//
// Layout, from the top: the status (its rows kept once used, so that the board does not move
// when an optional line comes or goes), a blank row, the board's 7 rows, a blank row, the keys,
// the log's rule and the log. A window too small for that and two log lines shows a centred
// message with the size needed instead; the game goes on behind it.
class FScreen
{
public:
    // bInPlace: drawn on a terminal through the output; bVerbose: the log shows every notice.
    explicit FScreen(bool bInPlace, bool bVerbose = false) : bInPlace(bInPlace), bVerbose(bVerbose) {}

    // Where the frames go (a terminal's non-blocking output).
    void SetOutput(std::function<void(std::string)> InOut) { Out = std::move(InOut); }
    // A notice of the game; a line of the story.
    void OnNotice(const FString& Text);
    void OnStory(const FString& Text);
    void ToggleHelp();
    // The story, or every notice.
    void ToggleLog();
    // Pages of the log or the help: positive goes back to older lines, or up the help.
    void Scroll(int Pages);
    void SetSize(int Rows, int Cols);
    void Invalidate() { bDirty = true; }

    // After a frame: reads the match and draws what changed. GazeSquareId: see FMatchWatch.
    void EndFrame(UWorld* World, int32 GazeSquareId = -1);
    // How the match ended, with its reason, or empty while it goes on.
    const FString& Result() const { return Watch.Result(); }

    // One full picture: at most Rows lines of at most Cols columns (no escape codes).
    std::vector<std::string> Compose(const TArray<FString>& Board);
    const FMatchWatch& GetWatch() const { return Watch; }
    // The smallest window that shows the board, the status and two log lines, at this width.
    void SizeNeeded(int& NeededRows, int& NeededCols) const;

    static std::vector<std::string> HelpLines();
    // The help's lines of the items, one each, from the item table.
    static std::vector<std::string> ItemHelpLines();

private:
    enum class EStyle : uint8
    {
        Plain,
        Dim,  // the game's notices
        Bold, // the story among the notices
    };
    struct FLine
    {
        std::string Text;
        EStyle Style = EStyle::Plain;
    };
    struct FEntry
    {
        std::string Text;
        int Count = 1;
        bool bStory = false;
    };
    using FLog = std::deque<FEntry>;

    void Log(const std::string& Text, bool bStory);
    std::vector<FLine> ComposeLines(const TArray<FString>& Board);
    std::vector<std::string> WrappedStatus(int Width) const;
    std::vector<std::string> StatusRows();
    std::vector<FLine> BoardRows(const TArray<FString>& Board) const;
    std::vector<std::string> KeyRows(int Width) const;
    std::string Rule() const;
    std::vector<FLine> LogRows(int Count) const;
    std::vector<FLine> WrappedHelp() const;
    std::vector<FLine> HelpRows(std::vector<FLine> Body, int Count);
    std::vector<FLine> SmallWindow();
    void Draw(const TArray<FString>& Board);

    bool bInPlace;
    bool bVerbose;
    bool bDirty = true;
    bool bHelp = false;
    bool bLastReveal = false;
    int Rows = 24, Cols = 80;
    int LogBack = 0;      // log lines hidden below the view
    int HelpTop = 0;      // help lines scrolled off the top
    int StatusHeight = 0; // the most rows the status took at this size
    FLog Story, Everything;
    FMatchWatch Watch;
    std::vector<std::string> LastStatus;
    std::function<void(std::string)> Out;
};
