#include "Battle/Item/ItemCatalog.h"
#include "ItemTestContent.h"

// The items as the player meets them: keys 1 to 8 in the order of the types, each item's name
// and how long it lasts (Steal six moves, Visualize to the next move end, Warp until it fires,
// Prohibit and Tie to the end, Dispel at once, Sacrifice and Spy until their ghost is attacked).
TEST(ItemCatalog, EachItemHasItsNameKeyAndDuration)
{
    struct FRow
    {
        EItemType Type;
        const char* Name;
        char Key;
        EItemLasts Lasts;
        bool bAimed;
    };
    const FRow Rows[] = {
        {EItemType::STEAL, "Steal", '1', EItemLasts::Moves, false},
        {EItemType::VISUALIZE, "Visualize", '2', EItemLasts::NextMoveEnd, false},
        {EItemType::WARP, "Warp", '3', EItemLasts::UntilFired, true},
        {EItemType::PROHIBIT, "Prohibit", '4', EItemLasts::RestOfMatch, true},
        {EItemType::DISPEL, "Dispel", '5', EItemLasts::AtOnce, true},
        {EItemType::TIE, "Tie", '6', EItemLasts::RestOfMatch, true},
        {EItemType::SACRIFICE, "Sacrifice", '7', EItemLasts::UntilAttacked, true},
        {EItemType::SPY, "Spy", '8', EItemLasts::UntilAttacked, true},
    };
    ASSERT_EQ(std::size(ItemCatalog::Items), std::size(Rows));
    for (const FRow& R : Rows)
    {
        SCOPED_TRACE(R.Name);
        const FItemInfo* Info = ItemCatalog::Find(int32(R.Type));
        ASSERT_NE(Info, nullptr);
        EXPECT_EQ(Info->Type, R.Type);
        EXPECT_STREQ(Info->Name, R.Name);
        EXPECT_EQ(FString(Info->ClassName), FString("AItem") + R.Name);
        EXPECT_EQ(Info->Key, R.Key);
        EXPECT_EQ(ItemCatalog::ByKey(R.Key), Info);
        EXPECT_EQ(Info->Lasts, R.Lasts);
        EXPECT_EQ(Info->Aiming != nullptr, R.bAimed);
        EXPECT_NE(Info->Words, nullptr);
        EXPECT_FALSE(ItemCatalog::WordsOf(*Info).IsEmpty());
        EXPECT_EQ(ItemCatalog::NameOf(int32(R.Type)), FString(R.Name));
    }
    for (const int32 Unknown : {-1, 8, 255})
    {
        EXPECT_EQ(ItemCatalog::Find(Unknown), nullptr) << Unknown;
        EXPECT_EQ(ItemCatalog::NameOf(Unknown), FString("An item")) << Unknown;
    }
    for (const char Key : {'0', '9', 'a', ' '})
        EXPECT_EQ(ItemCatalog::ByKey(Key), nullptr) << Key;
}

// Steal's duration has one home, its class: a new Steal and the words told of it agree with it.
TEST_F(GameManagerTest, StealsDurationIsTheOneItsClassStartsWith)
{
    AItemManager* Items = W.Spawn<AItemManager>(TestItemManagerClass());
    IItemInterface* Item = Items->createItem(EItemType::STEAL);
    auto* Steal = Item ? Cast<AItemSteal>(Item->_getUObject()) : nullptr;
    ASSERT_NE(Steal, nullptr);
    const FItemInfo* Info = ItemCatalog::Find(int32(EItemType::STEAL));
    EXPECT_EQ(Steal->leftTurn, 6);
    EXPECT_EQ(Info->Moves, Steal->leftTurn);
    EXPECT_EQ(ItemCatalog::WordsOf(*Info), "in effect for 6 moves");
    EXPECT_EQ(ItemCatalog::WordsOf(*Info, false, 2), "in effect for 2 moves");
}
