#include "Battle/Item/ItemManager.h"
#include "BoardManager.h"
#include "BoardView.h"
#include "DefaultLevel.h"
#include "MatchDirector.h"
#include "PlayerController.h"
#include "TestWorld.h"
#include "WispenGameManager.h"
#include "WispenStateManager.h"

namespace
{
// The default level offline, at the local player's first turn.
class DefaultLevelItems : public ::testing::Test
{
protected:
    DefaultLevelItems() : W(Level())
    {
        for (int32 I = 0; I < 60 * 120 && !W.Shown("[INFO] Phase Game"); ++I)
            W.Frames(1);
        Director = W.First<AMatchDirector>();
        GM = W.First<AWispenGameManager>();
        Board = W.First<ABoardManager>();
    }
    static FLevelDescription Level()
    {
        FEngineLoop::PreInit(FString());
        FBoardView::Reset();
        return WispenContent::MakeDefaultLevel();
    }
    void Press(FKey Key)
    {
        W.Player()->InputKey(Key, IE_Pressed);
        W.Frames(1);
        W.Player()->InputKey(Key, IE_Released);
        W.Frames(1);
    }
    // Runs frames until Text has been shown Count times; false when it is not within the limit.
    bool RunUntilShown(const char* Text, int32 Count, int32 MaxFrames = 60 * 10)
    {
        for (int32 I = 0; I < MaxFrames && W.CountShown(Text) < Count; ++I)
            W.Frames(1);
        return W.CountShown(Text) >= Count;
    }
    int32 SquareId(int32 C, int32 R) { return Board->FindCell(C, R)->SquareActor->SquareId; }

    FTestWorld W;
    AMatchDirector* Director = nullptr;
    AWispenGameManager* GM = nullptr;
    ABoardManager* Board = nullptr;
};
} // namespace

// The opponent's attack on a tied ghost is blocked; its end still hands the turn back.
TEST_F(DefaultLevelItems, AnAttackOnATiedGhostGivesTheTurnBack)
{
    ASSERT_TRUE(W.Shown("[INFO] Phase Game"));
    ASSERT_TRUE(GM->InputActive);
    Director->ChooseItem(5); // Tie, aimed from the first own ghost at (2,0)
    W.Frames(1);
    Press(EKeys::Enter);
    ASSERT_TRUE(W.Shown("[INFO] You used Tie"));
    AGhostActor* Tied = Board->FindCell(2, 0)->GhostActor;
    ASSERT_EQ(Tied->ItemOnGhost, EItemTypeOnGhost::TIE);

    // The opponent's ghost next to the tied one attacks it, as the battle AI moves.
    AGhostActor* Attacker = Board->FindCell(2, 4)->GhostActor;
    Board->FindCell(2, 4)->GhostActor = nullptr;
    Board->FindCell(1, 0)->GhostActor = Attacker;
    const int32 TurnsBefore = W.CountShown("[WARN] Turn to me");
    W.First<AWispenStateManager>()->TurnPlayerNumber = 2;
    ASSERT_TRUE(GM->MoveGhost(SquareId(1, 0), SquareId(2, 0), true));

    EXPECT_TRUE(RunUntilShown("[WARN] Turn to me", TurnsBefore + 1));
    EXPECT_EQ(Board->FindCell(2, 0)->GhostActor, Tied);
    EXPECT_EQ(Board->FindCell(1, 0)->GhostActor, Attacker);
}

// A cancelled item leaves the turn to the player, who can choose another item.
TEST_F(DefaultLevelItems, AfterACancelAnotherItemCanBeChosenOnTheSameTurn)
{
    ASSERT_TRUE(GM->InputActive);
    Director->ChooseItem(3); // Prohibit, aimed
    W.Frames(1);
    ASSERT_TRUE(W.Shown("[INFO] ItemManager: AItemProhibit was created"));
    Press(EKeys::Escape);
    EXPECT_TRUE(GM->InputActive);
    EXPECT_EQ(GM->SelectionMode, 1);

    Director->ChooseItem(0); // Steal is used at once
    EXPECT_TRUE(W.Shown("[INFO] ItemManager: AItemSteal was created"));
    EXPECT_TRUE(W.Shown("[INFO] You used Steal"));
}
