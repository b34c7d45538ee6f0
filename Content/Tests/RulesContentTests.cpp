#include "BoardManager.h"
#include "BoardView.h"
#include "DefaultLevel.h"
#include "ExitGames/Common/Values.h"
#include "MatchDirector.h"
#include "PlayerController.h"
#include "TestWorld.h"
#include "WispenGameManager.h"
#include "WispenStateManager.h"

// The default level where content meets the rules: the board drawing's "can go", and the end of
// the run when the opponent sends a command the rules refuse.

namespace
{
class DefaultLevelRules : public ::testing::Test
{
protected:
    DefaultLevelRules() : W(Level()) {}
    static FLevelDescription Level()
    {
        FEngineLoop::PreInit(FString());
        FBoardView::Reset();
        return WispenContent::MakeDefaultLevel();
    }
    // Runs frames until the match's play begins; false when it does not come within the limit.
    bool RunToPlay()
    {
        for (int32 I = 0; I < 60 * 120 && !W.Shown("[INFO] Phase Game"); ++I)
            W.Frames(1);
        return W.Shown("[INFO] Phase Game");
    }
    void Press(FKey Key)
    {
        W.Player()->InputKey(Key, IE_Pressed);
        W.Frames(1);
        W.Player()->InputKey(Key, IE_Released);
        W.Frames(1);
    }
    // The four characters the board picture of player 1's seat shows for a square: player 1 sees
    // row 5 at the top and column h on the left, after a line of column letters.
    FString Drawn(int32 Column, int32 Row)
    {
        const TArray<FString> Lines = FBoardView::Render(W.First<ABoardManager>(), true, 1);
        const std::string Line = *Lines[1 + (5 - Row)];
        const size_t At = 2 + 4 * size_t(7 - Column);
        return FString((Line + std::string(40, ' ')).substr(At, 4));
    }
    FTestWorld W;
};
} // namespace

// A prohibited square next to the selected ghost is marked movable, but the cursor refuses it, and
// so does the drawing: "{ }", while the free square beside the ghost is "( )".
TEST_F(DefaultLevelRules, CanGoIsDrawnFromTheCursorsRule)
{
    ASSERT_TRUE(RunToPlay());
    AWispenGameManager* GM = W.First<AWispenGameManager>();
    ABoardManager* Board = W.First<ABoardManager>();
    Board->FindCell(2, 2)->SquareActor->ItemOnSquare = EItemTypeOnSquare::PROHIBIT;
    GM->CursorCell = Board->FindCell(2, 1);
    Board->SetAllHighlights(ESquareHighlightType::SH_None);
    GM->CursorCell->SquareActor->Highlight(ESquareHighlightType::SH_Selected);
    Press(EKeys::Enter); // selects the ghost on (2,1)
    ASSERT_EQ(GM->SelectionState, 2);
    EXPECT_EQ(Board->FindCell(2, 2)->SquareActor->HighlightType, ESquareHighlightType::SH_Movable);
    EXPECT_EQ(Drawn(2, 2), "{.!}");
    EXPECT_EQ(Drawn(1, 1), "(. )");
    Press(EKeys::Up); // toward (2,2): the cursor stays
    EXPECT_EQ(GM->CursorCell, Board->FindCell(2, 1));
    Press(EKeys::Right); // player 1's right is the lower column: (1,1)
    EXPECT_EQ(GM->CursorCell, Board->FindCell(1, 1));
    EXPECT_EQ(Drawn(1, 1), "[. ]");
    EXPECT_EQ(Drawn(2, 2), "{.!}");
}

// A refused command ends the run with its own exit code and a plain reason, and changes nothing.
TEST_F(DefaultLevelRules, ARefusedCommandEndsTheRunWithItsOwnExitCode)
{
    ASSERT_TRUE(RunToPlay());
    AMatchDirector* Director = W.First<AMatchDirector>();
    ABoardManager* Board = W.First<ABoardManager>();
    AGhostActor* Ghost = Board->FindCell(2, 4)->GhostActor;
    ASSERT_NE(Ghost, nullptr);
    // The opponent's ghost two squares ahead, as a modified client could send it.
    ExitGames::Common::Hashtable Move;
    Move.put(uint8_t(1), ExitGames::Common::Object(uint8_t(72)));
    Move.put(uint8_t(2), ExitGames::Common::Object(int32_t(Board->FindCell(2, 4)->SquareActor->SquareId)));
    Move.put(uint8_t(3), ExitGames::Common::Object(int32_t(Board->FindCell(2, 2)->SquareActor->SquareId)));
    W.First<AWispenStateManager>()->OnReceiveRequest(Move);
    EXPECT_TRUE(W.Shown("[ERROR] Refused COM_MOVE from the opponent: not a neighbour"));
    ASSERT_TRUE(Director->IsRunOver());
    EXPECT_EQ(Director->ExitCode, 8);
    EXPECT_EQ(Director->ExitCode, EMatchExit::OpponentCheated);
    EXPECT_EQ(Director->EndReason, "Your opponent sent a move the rules do not allow: the match is over");
    EXPECT_EQ(Board->FindCell(2, 4)->GhostActor, Ghost);
    EXPECT_EQ(Board->FindCell(2, 2)->GhostActor, nullptr);
}
