// The terminal front end in a world of the default level: the board picture, the status, and
// the story of the match told from the director's events, each against hand-worked text.
#include "Battle/Item/ItemManager.h"
#include "BoardManager.h"
#include "BoardView.h"
#include "DefaultLevel.h"
#include "MatchDirector.h"
#include "MatchWatch.h"
#include "PlayerController.h"
#include "Screen.h"
#include "TestWorld.h"
#include "WispenGameManager.h"
#include <functional>
#include <gtest/gtest.h>

namespace
{
class FrontEnd : public ::testing::Test
{
protected:
    FrontEnd() : W(Level()) {}
    static FLevelDescription Level()
    {
        FEngineLoop::PreInit(FString());
        FBoardView::Reset();
        return WispenContent::MakeDefaultLevel();
    }
    bool RunUntil(const char* Text, int32 MaxFrames = 60 * 120)
    {
        for (int32 I = 0; I < MaxFrames && !W.Shown(Text); ++I)
            W.Frames(1);
        return W.Shown(Text);
    }
    ABoardManager* Board() { return W.First<ABoardManager>(); }
    AWispenGameManager* Game() { return W.First<AWispenGameManager>(); }
    AGhostActor* Ghost(int32 Column, int32 Row) { return Board()->FindCell(Column, Row)->GhostActor; }
    ASquareActor* Square(int32 Column, int32 Row) { return Board()->FindCell(Column, Row)->SquareActor; }

    // A board with known colours, highlights and marks (ids: player 1 has 0-3 on row 0 and 4-7
    // on row 1, player 2 has 8-11 on row 4 and 12-15 on row 5, each on columns 2 to 5).
    void SetUpBoard()
    {
        ASSERT_TRUE(RunUntil("[INFO] Phase Arranging", 20));
        const int32 Colours[16] = {0, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0};
        for (int32 Id = 0; Id < 16; ++Id)
            Board()->SetGhostColor(Id, Colours[Id]);
        Board()->SetAllHighlights(ESquareHighlightType::SH_None);
        Square(2, 0)->Highlight(ESquareHighlightType::SH_Selected);
        Square(1, 0)->Highlight(ESquareHighlightType::SH_Movable);
        Square(6, 0)->Highlight(ESquareHighlightType::SH_NotMovable);
        Square(3, 2)->ItemOnSquare = EItemTypeOnSquare::PROHIBIT;
        Square(2, 3)->ItemOnSquare = EItemTypeOnSquare::WARP;
        Ghost(4, 1)->ItemOnGhost = EItemTypeOnGhost::TIE;       // own, id 6
        Ghost(5, 1)->ItemOnGhost = EItemTypeOnGhost::SACRIFICE; // own, id 7
        Ghost(3, 1)->ItemOnGhost = EItemTypeOnGhost::SPY;       // own, id 5
        Ghost(3, 4)->ItemOnGhost = EItemTypeOnGhost::TIE;       // the opponent's, id 9
        Ghost(4, 4)->ItemOnGhost = EItemTypeOnGhost::SACRIFICE; // the opponent's, id 10
    }
    static std::vector<std::string> Lines(const TArray<FString>& In)
    {
        std::vector<std::string> Out;
        for (const FString& L : In)
            Out.push_back(std::string(*L));
        return Out;
    }
    FTestWorld W;
};
} // namespace

TEST_F(FrontEnd, BoardFromPlayer1sSeatShowsMarksAndGazeAndHidesTheOpponentsColours)
{
    SetUpBoard();
    FBoardView::FOptions O;
    O.GazeSquareId = 3 * 8 + 5; // f4
    // clang-format off
    const std::vector<std::string> Expected = {
        "   h   g   f   e   d   c   b   a",
        "6  G   .   x   x   x   x   .   G",
        "5  #   .   x   x   xt  x   .   #",
        "4  #   .  <. > .   .   .@  .   #",
        "3  #   .   .   .   .!  .   .   #",
        "2  #   .   Rs  Bt  Ry  B   .   #",
        "1  G  {. } R   R   B  [B ](. ) G",
    };
    // clang-format on
    EXPECT_EQ(Lines(FBoardView::Render(Board(), O)), Expected);
}

TEST_F(FrontEnd, VisualizeShowsTheOpponentsColoursButNotTheirSecretMarks)
{
    SetUpBoard();
    FBoardView::FOptions O;
    O.bRevealOpponent = true;
    const std::vector<std::string> Rendered = Lines(FBoardView::Render(Board(), O));
    ASSERT_EQ(Rendered.size(), 7u);
    EXPECT_EQ(Rendered[1], "6  G   .   b   b   r   r   .   G");
    EXPECT_EQ(Rendered[2], "5  #   .   r   b   rt  b   .   #");
}

TEST_F(FrontEnd, BoardFromPlayer2sSeatIsMirrored)
{
    SetUpBoard();
    FBoardView::FOptions O;
    O.bPlayer1Side = false;
    O.LocalPlayerId = 2;
    const std::vector<std::string> Rendered = Lines(FBoardView::Render(Board(), O));
    ASSERT_EQ(Rendered.size(), 7u);
    EXPECT_EQ(Rendered[0], "   a   b   c   d   e   f   g   h");
    EXPECT_EQ(Rendered[1], "1  G  (. )[x ] x   x   x  {. } G");
    EXPECT_EQ(Rendered[2], "2  #   .   x   x   xt  x   .   #");
    EXPECT_EQ(Rendered[5], "5  #   .   B   Rt  Bs  R   .   #");
}

TEST_F(FrontEnd, StatusTellsTheArrangementCountdownTheTurnAndTheScore)
{
    FMatchWatch Watch;
    ASSERT_TRUE(RunUntil("[INFO] Phase Arranging", 20));
    Watch.Update(W.World());
    EXPECT_EQ(std::string(*Watch.Status().Turn), "Arrange your ghosts: 30 s left (Enter on two of them swaps them)");
    W.Frames(61); // a little over a second
    Watch.Update(W.World());
    EXPECT_EQ(std::string(*Watch.Status().Turn), "Arrange your ghosts: 29 s left (Enter on two of them swaps them)");

    ASSERT_TRUE(RunUntil("[INFO] Phase Game"));
    Game()->Player1BattleState->KillBlueNum = 2;
    Game()->Player1BattleState->KillRedNum = 1;
    Game()->Player2BattleState->KillBlueNum = 1;
    Watch.Update(W.World(), 5 * 8 + 2);
    const std::vector<std::string> Expected = {
        "Your turn: Enter on a ghost, then on a square (1-8 an item)",
        "You took 2 blue, 1 red | The opponent took 1 blue, 0 red",
        "In effect: no item",
        "", // no item is being aimed: the line stays, empty
        "The opponent looks at c6",
    };
    EXPECT_EQ(Lines(Watch.StatusLines()), Expected);

    Game()->InputActive = false; // the turn handed over
    Watch.Update(W.World());
    EXPECT_EQ(std::string(*Watch.Status().Turn), "Opponent's turn");
}

// The end of the match: four blue ghosts taken win for the taker.
TEST_F(FrontEnd, StatusTellsTheResult)
{
    for (const bool bLocalWins : {true, false})
    {
        SCOPED_TRACE(bLocalWins);
        FTestWorld Fresh(Level());
        for (int32 I = 0; I < 60 * 120 && !Fresh.Shown("[INFO] Phase Game"); ++I)
            Fresh.Frames(1);
        auto* Game = Fresh.First<AWispenGameManager>();
        (bLocalWins ? Game->Player1BattleState : Game->Player2BattleState)->KillBlueNum = 4;
        FMatchWatch Watch;
        Watch.Update(Fresh.World());
        EXPECT_NE(std::string(*Watch.Status().Turn).rfind("You ", 0), 0u);
        int32 Winner = -1, Loser = -1;
        ASSERT_TRUE(Game->CheckGameEnd(Winner, Loser, true));
        Watch.Update(Fresh.World());
        EXPECT_EQ(std::string(*Watch.Status().Turn), bLocalWins ? "You win. q quits" : "You lose. q quits");
        EXPECT_TRUE(Watch.Status().Board.bRevealOpponent); // the end shows the opponent's colours
    }
}

TEST_F(FrontEnd, ALocalVisualizeRevealsUntilTheNextMoveEnds)
{
    FMatchWatch Watch;
    ASSERT_TRUE(RunUntil("[INFO] Phase Game"));
    Watch.Update(W.World());
    EXPECT_FALSE(Watch.Status().Board.bRevealOpponent);
    W.First<AMatchDirector>()->ChooseItem(int32(EItemType::VISUALIZE));
    W.Frames(1);
    const TArray<FString> Told = Watch.Update(W.World());
    ASSERT_EQ(Told.Num(), 1);
    EXPECT_EQ(std::string(*Told[0]), "You used Visualize: the opponent's colours are shown until the next move ends");
    EXPECT_TRUE(Watch.Status().Board.bRevealOpponent);
    EXPECT_EQ(std::string(*Watch.StatusLines()[2]), "In effect: Visualize (yours)");

    // Move the ghost at (2,1) one row up; the move's end ends the Visualize.
    Game()->MoveGhost(1 * 8 + 2, 2 * 8 + 2, false);
    ASSERT_TRUE(RunUntil("[INFO] ***ItemVisualize expired***", 120));
    const std::vector<std::string> Ended = Lines(Watch.Update(W.World()));
    const std::vector<std::string> Expected = {"You moved c2 → c3",
                                               "Your Visualize ended: the opponent's colours are hidden again"};
    EXPECT_EQ(Ended, Expected);
    EXPECT_FALSE(Watch.Status().Board.bRevealOpponent);
}

TEST_F(FrontEnd, TheOpponentsItemsAreToldInPlainWordsAndTheirSecretsKept)
{
    FMatchWatch Watch;
    ASSERT_TRUE(RunUntil("[INFO] Phase Game"));
    Watch.Update(W.World());
    struct FCase
    {
        EItemType Item;
        int32 Target;
        const char* Told;
        const char* InEffect;
    };
    const FCase Cases[] = {
        {EItemType::PROHIBIT, 2 * 8 + 3, "The opponent used Prohibit on d3: no ghost may move there",
         "Prohibit d3 (opponent's)"},
        {EItemType::WARP, 3 * 8 + 6,
         "The opponent used Warp on g4: the next ghost to stop there is sent to a random free square",
         "Warp g4 (opponent's)"},
        {EItemType::TIE, 9, "The opponent used Tie on their ghost on d5: an attack on it is blocked",
         "Tie d5 (opponent's)"},
        {EItemType::SACRIFICE, 10,
         "The opponent used Sacrifice on one of their ghosts: whoever takes it loses the attacker too",
         "Sacrifice (opponent's)"},
        {EItemType::SPY, 11, "The opponent used Spy on one of their ghosts: they are told when it is attacked",
         "Spy (opponent's)"},
        {EItemType::STEAL, 0, "The opponent used Steal: in effect for 6 moves", "Steal (opponent's), 6 more moves"},
    };
    FString InEffect = "In effect: ";
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Told);
        Game()->setItem(C.Item, true); // a received use, as the command receiver makes it
        Game()->UseItem(C.Target, 0, 0, true);
        W.Frames(1);
        const TArray<FString> Told = Watch.Update(W.World());
        ASSERT_EQ(Told.Num(), 1);
        EXPECT_EQ(std::string(*Told[0]), C.Told);
        InEffect += (&C == Cases ? "" : ", ") + FString(C.InEffect);
        EXPECT_EQ(std::string(*Watch.StatusLines()[2]), std::string(*InEffect));
    }
    // The board shows the square marks and the opponent's tie, not their Sacrifice or Spy.
    const std::vector<std::string> Rendered = Lines(FBoardView::Render(Board(), Watch.Status().Board));
    EXPECT_EQ(Rendered[2], "5  #   .   x   x   xt  x   .   #");
    EXPECT_EQ(Rendered[3], "4  #   .@  .   .   .   .   .   #");
    EXPECT_EQ(Rendered[4], "3  #   .   .   .   .!  .   .   #");
}

TEST_F(FrontEnd, AimingAnItemSaysWhatToDo)
{
    FMatchWatch Watch;
    ASSERT_TRUE(RunUntil("[INFO] Phase Game"));
    W.First<AMatchDirector>()->ChooseItem(int32(EItemType::TIE));
    W.Frames(1);
    Watch.Update(W.World());
    EXPECT_EQ(std::string(*Watch.StatusLines()[3]),
              "Aiming Tie: Enter puts it on one of your ghosts; w/a/s/d move, Esc cancels");
}

// The board keeps its rows when the aiming line comes and goes; a status line too long for the
// window wraps at a blank, and the row it took stays.
TEST_F(FrontEnd, TheBoardKeepsItsRowsAndLongStatusLinesWrapAtBlanks)
{
    ASSERT_TRUE(RunUntil("[INFO] Phase Game"));
    FScreen Screen(true);
    Screen.SetSize(30, 100);
    std::vector<std::string> Rows;
    const auto BoardRow = [&] {
        W.Frames(1);
        Screen.EndFrame(W.World());
        Rows = Screen.Compose(FBoardView::Render(Board(), Screen.GetWatch().Status().Board));
        for (size_t I = 0; I < Rows.size(); ++I)
            if (Rows[I].rfind("   h   g   f", 0) == 0)
                return int(I);
        return -1;
    };
    const int Start = BoardRow();
    EXPECT_EQ(Start, 5); // turn, score, in effect, the aiming line (empty), a blank
    W.First<AMatchDirector>()->ChooseItem(int32(EItemType::TIE));
    EXPECT_EQ(BoardRow(), Start);
    EXPECT_EQ(Rows[3], "Aiming Tie: Enter puts it on one of your ghosts; w/a/s/d move, Esc cancels");
    W.Player()->InputKey(EKeys::Escape, IE_Pressed); // cancels the aiming
    W.Frames(1);
    W.Player()->InputKey(EKeys::Escape, IE_Released);
    EXPECT_EQ(BoardRow(), Start);
    EXPECT_EQ(Rows[3], "");

    const std::pair<EItemType, int32> Uses[] = {
        {EItemType::PROHIBIT, 2 * 8 + 3}, {EItemType::WARP, 3 * 8 + 6}, {EItemType::TIE, 9},
        {EItemType::SACRIFICE, 10},       {EItemType::SPY, 11},         {EItemType::STEAL, 0}};
    for (const auto& [Item, Target] : Uses)
    {
        Game()->setItem(Item, true); // the opponent's uses, as received
        Game()->UseItem(Target, 0, 0, true);
    }
    EXPECT_EQ(BoardRow(), Start + 1);
    EXPECT_EQ(Rows[2], "In effect: Prohibit d3 (opponent's), Warp g4 (opponent's), Tie d5 (opponent's), Sacrifice");
    EXPECT_EQ(Rows[3], "  (opponent's), Spy (opponent's), Steal (opponent's), 6 more moves");
    W.First<AMatchDirector>()->ChooseItem(int32(EItemType::SPY)); // the aiming line comes back below
    EXPECT_EQ(BoardRow(), Start + 1);
    EXPECT_EQ(Rows[4].rfind("Aiming Spy: ", 0), 0u);
}

// The story of an offline match, told from the director's events as the game raises them: the
// local player's and the opponent's moves, captures, a blocked attack, a reach told once, and
// each way a match ends. Player 1's ghosts stand on rows 0 and 1 (ids 0-3, 4-7), player 2's on
// rows 4 and 5 (ids 8-11, 12-15), each on columns 2 to 5; the battle AI waits.
namespace
{
class FStoryMatch
{
public:
    FStoryMatch() : W(FrontEndLevel())
    {
        for (int32 I = 0; I < 60 * 120 && !W.Shown("[INFO] Phase Arranging"); ++I)
            W.Frames(1);
        const int32 Colours[16] = {0, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0};
        for (int32 Id = 0; Id < 16; ++Id)
            Board()->SetGhostColor(Id, Colours[Id]);
        W.First<AMatchDirector>()->AiThinkSeconds = 1e6f;
        for (int32 I = 0; I < 60 * 120 && !W.Shown("[INFO] Phase Game"); ++I)
            W.Frames(1);
        Update();
    }
    static FLevelDescription FrontEndLevel()
    {
        FEngineLoop::PreInit(FString());
        FBoardView::Reset();
        return WispenContent::MakeDefaultLevel();
    }
    ABoardManager* Board() { return W.First<ABoardManager>(); }
    AWispenGameManager* Game() { return W.First<AWispenGameManager>(); }
    // A move as the local player or the opponent makes it, played until its animation and the
    // turn change are over.
    void Move(int32 FromColumn, int32 FromRow, int32 ToColumn, int32 ToRow, bool bOpponent)
    {
        Game()->MoveGhost(FromRow * 8 + FromColumn, ToRow * 8 + ToColumn, bOpponent);
        W.Frames(30);
        Update();
    }
    // An item use as the command receiver makes it for the opponent, or as the item makes it
    // for the local player once aimed.
    void Use(EItemType Item, int32 Target, bool bOpponent)
    {
        Game()->setItem(Item, true);
        Game()->UseItem(Target, 0, 0, bOpponent);
        W.Frames(1);
        Update();
    }
    void Update()
    {
        for (const FString& Line : Watch.Update(W.World()))
            Told.push_back(std::string(*Line));
    }
    FTestWorld W;
    FMatchWatch Watch;
    std::vector<std::string> Told;
};
} // namespace

TEST(Story, TellsEachKindOfEventInPlainWords)
{
    struct FCase
    {
        const char* Name;
        std::function<void(FStoryMatch&)> Play;
        std::vector<std::string> Told; // after the lines of the start
    };
    const FCase Cases[] = {
        {"moves and captures of both sides",
         [](FStoryMatch& M) {
             M.Move(2, 1, 2, 2, false);
             M.Move(2, 4, 2, 3, true);
             M.Move(2, 2, 2, 3, false); // takes id 8, blue
             M.Move(3, 4, 3, 3, true);
             M.Move(3, 3, 2, 3, true); // takes id 4, blue
         },
         {"You moved c2 → c3", "The opponent moved c5 → c4",
          "You moved c3 → c4 and took the opponent's blue ghost on c4", "The opponent moved d5 → d4",
          "The opponent moved d4 → c4 and took your blue ghost on c4"}},
        {"the local player's attack on a tied ghost",
         [](FStoryMatch& M) {
             M.Use(EItemType::TIE, 8, true);
             M.Move(2, 1, 2, 2, false);
             M.Move(2, 2, 2, 3, false);
             M.Move(2, 3, 2, 4, false);
         },
         {"The opponent used Tie on their ghost on c5: an attack on it is blocked", "You moved c2 → c3",
          "You moved c3 → c4", "Your attack c4 → c5 was blocked: the opponent's ghost there is tied"}},
        {"the opponent's attack on a tied ghost",
         [](FStoryMatch& M) {
             M.Use(EItemType::TIE, 4, false);
             M.Move(2, 1, 2, 2, false);
             M.Move(2, 2, 2, 3, false);
             M.Move(2, 4, 2, 3, true);
         },
         {"You used Tie on your ghost on c2: an attack on it is blocked", "You moved c2 → c3", "You moved c3 → c4",
          "The opponent's attack c5 → c4 was blocked: your ghost there is tied"}},
        {"a reach told once, then the fourth blue ghost taken",
         [](FStoryMatch& M) {
             M.Game()->Player1BattleState->KillBlueNum = 3;
             M.Move(2, 1, 2, 2, false);
             M.Move(2, 4, 2, 3, true);
             M.Move(2, 2, 2, 3, false); // takes id 8, blue
         },
         {"You moved c2 → c3", "You have a reach: take one more blue ghost and you win", "The opponent moved c5 → c4",
          "You moved c3 → c4 and took the opponent's blue ghost on c4",
          "You win: you took all four of the opponent's blue ghosts"}},
        {"a blue ghost of the local player on the opponent's goal",
         [](FStoryMatch& M) { M.Move(2, 1, 0, 5, false); },
         {"You moved c2 → a6", "You win: your blue ghost left through the goal at a6"}},
        {"a blue ghost of the opponent on the local player's goal",
         [](FStoryMatch& M) { M.Move(4, 4, 7, 0, true); },
         {"The opponent moved e5 → h1", "You lose: the opponent's blue ghost left through the goal at h1"}},
        {"the opponent lost four red ghosts",
         [](FStoryMatch& M) {
             M.Game()->Player2BattleState->DeathRedNum = 4;
             M.Move(2, 1, 2, 2, false);
         },
         {"You moved c2 → c3", "You lose: you took all four of the opponent's red ghosts"}},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        FStoryMatch M;
        const std::vector<std::string> Start = {
            "Arrange your ghosts: Enter on one of them, then Enter on another swaps them",
            "The match begins: you move first"};
        EXPECT_EQ(M.Told, Start);
        M.Told.clear();
        C.Play(M);
        EXPECT_EQ(M.Told, C.Told);
        // At the end the result is the status, with the opponent's colours shown.
        if (C.Told.back().rfind("You win", 0) == 0 || C.Told.back().rfind("You lose", 0) == 0)
        {
            EXPECT_EQ(std::string(*M.Watch.Result()), C.Told.back());
            EXPECT_EQ(std::string(*M.Watch.Status().Turn), C.Told.back() + ". q quits");
            EXPECT_TRUE(M.Watch.Status().Board.bRevealOpponent);
        }
    }
}

// Inputs the rules refuse, each told once in the story with its reason, on boards set up for it:
// the move cursor, the free cursor, a selection, an item's cursor and target, the choice of an
// item, and Esc while aiming. The expected words name the refused square as the board shows it.
namespace
{
class FRefusalMatch : public FStoryMatch
{
public:
    ACellActor* Cell(int32 Column, int32 Row) { return Board()->FindCell(Column, Row); }
    AGhostActor* Ghost(int32 Column, int32 Row) { return Cell(Column, Row)->GhostActor; }
    // A ghost carried from one cell to another, as if it had walked there.
    void Carry(int32 FromColumn, int32 FromRow, int32 ToColumn, int32 ToRow)
    {
        Cell(ToColumn, ToRow)->GhostActor = Cell(FromColumn, FromRow)->GhostActor;
        Cell(FromColumn, FromRow)->GhostActor = nullptr;
    }
    void Mark(int32 Column, int32 Row, EItemTypeOnSquare M) { Cell(Column, Row)->SquareActor->ItemOnSquare = M; }
    // The free cursor put on a square, as the arrows would.
    void CursorTo(int32 Column, int32 Row)
    {
        Board()->SetAllHighlights(ESquareHighlightType::SH_None);
        Game()->CursorCell = Cell(Column, Row);
        Cell(Column, Row)->SquareActor->Highlight(ESquareHighlightType::SH_Selected);
    }
    // A key typed on the terminal: pressed for a frame, then released.
    void Type(const FKey& Key)
    {
        W.Player()->InputKey(Key, IE_Pressed);
        W.Frames(1);
        W.Player()->InputKey(Key, IE_Released);
        W.Frames(1);
        Update();
    }
    void Choose(EItemType Item)
    {
        W.First<AMatchDirector>()->ChooseItem(int32(Item));
        W.Frames(1); // the item binds its input at its first frame
        Update();
    }
};
} // namespace

TEST(Story, RefusedInputsAreToldWithTheirReason)
{
    using M = FRefusalMatch;
    struct FCase
    {
        const char* Name;
        std::function<void(M&)> Play;
        std::vector<std::string> Told;
    };
    // Player 1 sits at row 0: Up is row + 1, Left is column + 1, Right column - 1. Its ghosts on
    // c1-f1 (ids 0-3: blue, blue, red, red) and c2-f2; the opponent's on c5-f6; a1 and h1 are its
    // own goals, a6 and h6 the opponent's; a2-a5 and h2-h5 are filler squares.
    const FCase Cases[] = {
        {"a step onto a prohibited square",
         [](M& X) {
             X.Mark(2, 2, EItemTypeOnSquare::PROHIBIT);
             X.CursorTo(2, 1);
             X.Type(EKeys::Enter);
             X.Type(EKeys::Up);
         },
         {"c3 is prohibited: no ghost may move there"}},
        {"a step onto an own ghost",
         [](M& X) {
             X.CursorTo(2, 0);
             X.Type(EKeys::Enter);
             X.Type(EKeys::Up);
         },
         {"Your own ghost stands on c2"}},
        {"a step onto the own goal",
         [](M& X) {
             X.Carry(2, 0, 1, 0);
             X.CursorTo(1, 0);
             X.Type(EKeys::Enter);
             X.Type(EKeys::Right);
         },
         {"a1 is your own goal: your ghosts never enter it"}},
        {"a red ghost's step onto the opponent's goal",
         [](M& X) {
             X.Carry(4, 0, 1, 5); // red
             X.CursorTo(1, 5);
             X.Type(EKeys::Enter);
             X.Type(EKeys::Right);
         },
         {"A red ghost may not enter the opponent's goal at a6"}},
        {"a step onto a filler square",
         [](M& X) {
             X.Carry(2, 1, 1, 1);
             X.CursorTo(1, 1);
             X.Type(EKeys::Enter);
             X.Type(EKeys::Right);
         },
         {"a2 is a filler square: no ghost goes there"}},
        {"a step sideways from a neighbour",
         [](M& X) {
             X.Carry(2, 1, 2, 2);
             X.CursorTo(2, 2);
             X.Type(EKeys::Enter);
             X.Type(EKeys::Up);   // onto c4, a neighbour
             X.Type(EKeys::Left); // d4 is no neighbour of c3
         },
         {"A ghost moves one step: up, down, left or right"}},
        {"the free cursor onto the own goal, a filler and past the edge",
         [](M& X) {
             X.CursorTo(1, 0);
             X.Type(EKeys::Right);
             X.Type(EKeys::Down); // past the edge: nothing to tell
             X.CursorTo(1, 1);
             X.Type(EKeys::Right);
         },
         {"a1 is your own goal: your ghosts never enter it", "a2 is a filler square: no ghost goes there"}},
        {"Enter on an empty square and on the opponent's ghost",
         [](M& X) {
             X.CursorTo(2, 2);
             X.Type(EKeys::Enter);
             X.CursorTo(3, 4);
             X.Type(EKeys::Enter);
         },
         {"No ghost of yours stands on c3", "The ghost on d5 is the opponent's: choose one of yours"}},
        {"Warp on a ghost, then put away",
         [](M& X) {
             X.Choose(EItemType::WARP); // its cursor starts on c1, the first own ghost
             X.Type(EKeys::Enter);
             X.Type(EKeys::Escape);
         },
         {"Warp needs an empty square: a ghost stands on c1", "Warp put away"}},
        {"Prohibit on a marked square",
         [](M& X) {
             X.Carry(2, 1, 1, 1);
             X.Mark(2, 2, EItemTypeOnSquare::WARP);
             X.Choose(EItemType::PROHIBIT);
             X.Type(EKeys::W);
             X.Type(EKeys::W);
             X.Type(EKeys::Enter);
         },
         {"Prohibit needs a square without a mark: c3 has one"}},
        {"Dispel on an unmarked square",
         [](M& X) {
             X.Choose(EItemType::DISPEL);
             X.Type(EKeys::Enter);
         },
         {"Dispel needs a marked square: c1 has no Warp or Prohibit"}},
        {"an item's cursor onto a goal",
         [](M& X) {
             X.Carry(2, 0, 1, 0);
             X.Choose(EItemType::TIE);
             X.Type(EKeys::D); // from b1 toward a1
         },
         {"a1 is not a square of the field: Tie cannot go there"}},
        {"Tie on an empty square and on the opponent's ghost",
         [](M& X) {
             X.Carry(2, 1, 1, 1);
             X.Choose(EItemType::TIE);
             X.Type(EKeys::W);
             X.Type(EKeys::Enter);
             X.Carry(2, 4, 2, 1);
             X.Type(EKeys::Enter);
         },
         {"No ghost of yours stands on c2", "The ghost on c2 is the opponent's: choose one of yours"}},
        {"Sacrifice on a spied ghost",
         [](M& X) {
             X.Ghost(2, 0)->ItemOnGhost = EItemTypeOnGhost::SPY;
             X.Choose(EItemType::SACRIFICE);
             X.Type(EKeys::Enter);
         },
         {"The ghost on c1 carries a Spy: Sacrifice cannot go on it"}},
        {"an item while another is aimed",
         [](M& X) {
             X.Choose(EItemType::TIE);
             X.Choose(EItemType::WARP);
         },
         {"Warp must wait: finish the item you are aiming first (Enter uses it, Esc puts it away)"}},
        {"an item in the opponent's turn, and after the end",
         [](M& X) {
             X.Game()->InputActive = false;
             X.Choose(EItemType::STEAL);
             X.Game()->InputActive = true;
             X.Game()->Player1BattleState->KillBlueNum = 4;
             X.Move(2, 1, 2, 2, false);
             X.Choose(EItemType::STEAL);
         },
         {"Steal can be chosen on your turn only", "You moved c2 → c3",
          "You win: you took all four of the opponent's blue ghosts",
          "The match is over: Steal can no longer be chosen"}},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        M X;
        X.Told.clear();
        C.Play(X);
        EXPECT_EQ(X.Told, C.Told);
    }
}
