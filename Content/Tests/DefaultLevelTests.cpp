#include "BoardView.h"
#include "DefaultLevel.h"
#include "CommandLine.h"
#include "GameplayStatics.h"
#include "HeadMountedDisplay.h"
#include "HmdActors.h"
#include "HmdDataPublisher.h"
#include "MatchDirector.h"
#include "PlayerController.h"
#include "TestWorld.h"
#include "WispenGameManager.h"
#include "WispenStateManager.h"
#include "BoardManager.h"

namespace
{
class DefaultLevel : public ::testing::Test
{
protected:
    DefaultLevel() : W(Level()) {}
    explicit DefaultLevel(FLevelDescription L) : W(std::move(L)) {}
    static FLevelDescription Level()
    {
        FEngineLoop::PreInit(FString());
        FBoardView::Reset();
        return WispenContent::MakeDefaultLevel();
    }
    template<typename T>
    T* First()
    {
        return W.First<T>();
    }
    bool Shown(const char* Text) const { return W.Shown(Text); }
    // Runs frames until a notice is shown; false when it does not come within the limit.
    bool RunUntil(const char* Text, int32 MaxFrames = 60 * 120)
    {
        for (int32 I = 0; I < MaxFrames && !Shown(Text); ++I)
            W.Frames(1);
        return Shown(Text);
    }
    void Press(FKey Key)
    {
        W.Player()->InputKey(Key, IE_Pressed);
        W.Frames(1);
        W.Player()->InputKey(Key, IE_Released);
        W.Frames(1);
    }
    FTestWorld W;
};
} // namespace

TEST_F(DefaultLevel, RunsFromLoadingThroughTheArrangementToTheFirstTurn)
{
    ASSERT_TRUE(RunUntil("[INFO] Phase Initial", 2));
    ASSERT_TRUE(RunUntil("[INFO] Phase Arranging", 10));
    AWispenGameManager* GM = First<AWispenGameManager>();
    ABoardManager* Board = First<ABoardManager>();
    EXPECT_EQ(Board->Cells.Num(), 48);
    EXPECT_EQ(Board->GetGhostsOfPlayer(1).Num(), 8);
    EXPECT_EQ(Board->GetGhostsOfPlayer(2).Num(), 8);

    // Arrangement: swap the ghosts at (2,0) and (3,0) with the keys of the default mapping.
    const int32 Before = Board->FindCell(2, 0)->GhostActor->GhostId;
    Press(EKeys::Enter);
    Press(EKeys::Left); // player 1 faces row 5, so Left leads to the higher column
    Press(EKeys::Enter);
    EXPECT_EQ(Board->FindCell(3, 0)->GhostActor->GhostId, Before);

    ASSERT_TRUE(RunUntil("[INFO] Phase Game"));
    EXPECT_TRUE(GM->InputActive);
    EXPECT_EQ(GM->SelectionMode, 1);
    EXPECT_FALSE(FBoardView::Render(Board, true, 1).Num() == 0);
}

TEST_F(DefaultLevel, ALocalMoveHandsTheTurnToTheOpponent)
{
    ASSERT_TRUE(RunUntil("[INFO] Phase Game"));
    ABoardManager* Board = First<ABoardManager>();
    AWispenGameManager* GM = First<AWispenGameManager>();
    GM->CursorCell = Board->FindCell(2, 1);
    Board->SetAllHighlights(ESquareHighlightType::SH_None);
    Board->FindCell(2, 1)->SquareActor->Highlight(ESquareHighlightType::SH_Selected);
    const int32 Mover = Board->FindCell(2, 1)->GhostActor->GhostId;
    Press(EKeys::Enter);
    Press(EKeys::Up);
    Press(EKeys::Enter);
    EXPECT_FALSE(GM->InputActive);
    ASSERT_TRUE(RunUntil("[WARN] Turn to other", 120));
    EXPECT_EQ(Board->FindCell(2, 2)->GhostActor->GhostId, Mover);
}

TEST_F(DefaultLevel, ItemsAreChosenAimedWithTheKeysAndUsed)
{
    ASSERT_TRUE(RunUntil("[INFO] Phase Game"));
    AMatchDirector* Director = First<AMatchDirector>();
    AWispenGameManager* GM = First<AWispenGameManager>();
    ASSERT_TRUE(GM->InputActive);

    Director->ChooseItem(0); // Steal is used at once
    EXPECT_TRUE(Shown("[INFO] ItemManager: AItemSteal was created"));
    EXPECT_TRUE(Shown("[INFO] You used Steal"));
    EXPECT_TRUE(GM->InputActive);
    EXPECT_EQ(GM->SelectionState, 1);

    Director->ChooseItem(3); // Prohibit: aimed with W/A/S/D, confirmed with Enter
    W.Frames(1);
    Press(EKeys::W); // from the first own ghost at (2,0) past the one at (2,1) to the free (2,2)
    Press(EKeys::W);
    Press(EKeys::Enter);
    EXPECT_TRUE(Shown("[INFO] You used Prohibit"));
    EXPECT_EQ(First<ABoardManager>()->FindCell(2, 2)->SquareActor->ItemOnSquare, EItemTypeOnSquare::PROHIBIT);
    EXPECT_EQ(GM->SelectionState, 1);
}

namespace
{
// The default level with -headset=simulated: the executable has installed a simulated headset.
class DefaultLevelWithHeadset : public DefaultLevel
{
protected:
    static FLevelDescription Level()
    {
        FEngineLoop::PreInit("-headset=simulated");
        FBoardView::Reset();
        FHeadMountedDisplay::InstallSimulatedFove();
        return WispenContent::MakeDefaultLevel();
    }
    DefaultLevelWithHeadset() : DefaultLevel(Level()) {}
    ~DefaultLevelWithHeadset() override
    {
        FHeadMountedDisplay::UninstallSimulatedFove();
        FCommandLine::Set("");
    }
};
} // namespace

// The headset looks at the cursor square, and a sample's look-at point names the square under it.
TEST_F(DefaultLevelWithHeadset, TheGazeFollowsTheCursorAndTheOpponentsGazeNamesASquare)
{
    ASSERT_TRUE(RunUntil("[INFO] Phase Game"));
    AMatchDirector* Director = First<AMatchDirector>();
    AWispenGameManager* GM = First<AWispenGameManager>();
    ABoardManager* Board = First<ABoardManager>();
    AFoveAPIActor* Fove = First<AFoveAPIActor>();
    ASSERT_NE(Fove, nullptr);
    ASSERT_NE(First<AFoveDataPublisher>(), nullptr);
    EXPECT_EQ(Director->GetOpponentGazeSquareId(), -1);
    for (auto [Column, Row] : {std::pair{2, 1}, {5, 4}, {0, 0}, {7, 5}})
    {
        SCOPED_TRACE(testing::Message() << Column << "," << Row);
        GM->CursorCell = Board->FindCell(Column, Row);
        W.Frames(1);
        const FVector LookAt = Fove->GetLookAtPosition_Implementation();
        const FVector Square = GM->CursorCell->SquareActor->GetActorLocation();
        EXPECT_NEAR(LookAt.X, Square.X, 1.f);
        EXPECT_NEAR(LookAt.Y, Square.Y, 1.f);
        // The same point in the opponent's sample names that square.
        FHmdData Sample;
        Sample.lookAtPosition = LookAt;
        Director->OnOpponentSample(Sample);
        EXPECT_EQ(Director->GetOpponentGazeSquareId(), GM->CursorCell->SquareActor->SquareId);
    }
    Director->OnOpponentSample(FHmdData()); // the gaze hit nothing
    EXPECT_EQ(Director->GetOpponentGazeSquareId(), -1);
    EXPECT_EQ(Director->GetReceivedSampleCount(), 5);
}

// Autoplay plays the local side only on its own turn, while its input is on.
TEST_F(DefaultLevel, AutoplayMovesOnlyOnItsOwnTurn)
{
    ASSERT_TRUE(RunUntil("[INFO] Phase Game"));
    AMatchDirector* Director = First<AMatchDirector>();
    AWispenGameManager* GM = First<AWispenGameManager>();
    AWispenStateManager* S = First<AWispenStateManager>();
    ABoardManager* Board = First<ABoardManager>();
    Director->bAutoplay = true;
    auto Picture = [&] { return FBoardView::Render(Board, true, 1); };

    // The opponent's turn (as on a client before the master's first move): nothing moves.
    const TArray<FString> Before = Picture();
    S->TurnPlayerNumber = 2;
    GM->InputActive = false;
    Director->OnTurnChanged(true);
    W.Frames(120);
    EXPECT_EQ(Picture(), Before);
    EXPECT_FALSE(Shown("[WARN] Turn to other"));

    // Its own turn: it moves and hands the turn over.
    S->TurnPlayerNumber = 1;
    GM->InputActive = true;
    Director->OnTurnChanged(true);
    ASSERT_TRUE(RunUntil("[WARN] Turn to other", 240));
    EXPECT_NE(Picture(), Before);
}
