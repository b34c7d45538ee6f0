#include "Battle/Item/ItemBase.h"
#include "Battle/Item/ItemManager.h"
#include "BoardTestContent.h"
#include "GameplayStatics.h"
#include <algorithm>

// A spawn that yields no actor is reported as an error and leaves nothing half made.
TEST(SpawnFailures, AreReportedAndChangeNothing)
{
    FTestWorld W(BoardTestLevel());
    ABoardManager* Board = FirstActor<ABoardManager>(W);

    // No square class: every cell is made, none has a square, each failure is reported once.
    Board->SquareBlueprint = nullptr;
    Board->CreateBoard(true);
    ASSERT_EQ(Board->Cells.Num(), 48);
    int32 WithSquare = 0;
    for (const ACellActor* Cell : Board->Cells)
        WithSquare += Cell && Cell->SquareActor ? 1 : 0;
    EXPECT_EQ(WithSquare, 0);
    EXPECT_EQ(W.CountShown("[ERROR] CreateBoard: cannot spawn the square at ", true), 48);
    EXPECT_TRUE(W.Shown("[ERROR] CreateBoard: cannot spawn the square at 7,5"));

    // No cell class: no cell at all.
    Board->CellBlueprint = nullptr;
    Board->CreateBoard(true);
    EXPECT_EQ(Board->Cells.Num(), 48);
    EXPECT_EQ(std::count(Board->Cells.begin(), Board->Cells.end(), nullptr), 48);
    EXPECT_EQ(W.CountShown("[ERROR] CreateBoard: cannot spawn the cell at ", true), 48);
    EXPECT_TRUE(W.Shown("[ERROR] CreateBoard: cannot spawn the cell at 0,0"));

    // An item manager without its classes creates no item and says which one it could not make.
    auto* Items = W.Spawn<AItemManager>();
    EXPECT_EQ(Items->createItem(EItemType::SPY), nullptr);
    EXPECT_TRUE(W.Shown("[ERROR] ItemManager: cannot spawn AItemSpy"));
    TArray<AActor*> Spawned;
    UGameplayStatics::GetAllActorsOfClass(Items, AItemBase::StaticClass(), Spawned);
    EXPECT_TRUE(Spawned.Num() == 0);
}
