// The default level's items: each use and each end is shown as a notice, the item cursor as
// the square's selected highlight, and the item manager is configured with the eight classes.
#include "Battle/Item/ItemDispel.h"
#include "Battle/Item/ItemManager.h"
#include "Battle/Item/ItemProhibit.h"
#include "Battle/Item/ItemSacrifice.h"
#include "Battle/Item/ItemSpy.h"
#include "Battle/Item/ItemSteal.h"
#include "Battle/Item/ItemTie.h"
#include "Battle/Item/ItemVisualize.h"
#include "Battle/Item/ItemWarp.h"
#include "BoardView.h"
#include "ContentClass.h"
#include "ItemContent.h"
#include "MatchDirector.h"
#include "QVNBlueprintFunctionLibrary.h"

namespace
{
UClass* GItemManagerClass = nullptr;

template<typename T>
TContentClass<T>& Notices(TContentClass<T>& C, std::initializer_list<std::pair<const char*, const char*>> EventTexts)
{
    for (const auto& [Event, Text] : EventTexts)
        C.On(Event, [Text = FString(Text)](T* Self) {
            UQVNBlueprintFunctionLibrary::Display(Text);
            // After the local player's use, play goes on with the move selection.
            if (Text.StartsWith("You used"))
                if (AMatchDirector* Director = AMatchDirector::Find(Self))
                    Director->OnItemUsed();
        });
    return C;
}

template<typename T>
TContentClass<T>& Cursor(TContentClass<T>& C)
{
    return C
        .On("onSelectCell",
            [](T*, ACellActor* Cell) {
                if (Cell && Cell->SquareActor)
                    FBoardView::ShowHighlight(Cell->SquareActor, ESquareHighlightType::SH_Selected);
            })
        .On("onDeselectCell", [](T*, ACellActor* Cell) {
            if (Cell && Cell->SquareActor)
                FBoardView::ShowHighlight(Cell->SquareActor, Cell->SquareActor->HighlightType);
        });
}

const UE::Content::FContentRegistrar ItemContent([] {
    static TContentClass<AItemSteal> Steal("BP_ItemSteal", "/Game/Items/BP_ItemSteal");
    Notices(Steal, {{"onPlayerUseSteal", "You used Steal"},
                    {"onEnemyUseSteal", "The opponent used Steal"},
                    {"onPlayerEndSteal", "Your Steal ended"},
                    {"onEnemyEndSteal", "The opponent's Steal ended"}});
    static TContentClass<AItemVisualize> Visualize("BP_ItemVisualize", "/Game/Items/BP_ItemVisualize");
    Notices(Visualize, {{"onPlayerUseVisualize", "You used Visualize"},
                        {"onEnemyUseVisualize", "The opponent used Visualize"},
                        {"onPlayerEndVisualize", "Visualize ended"}});
    static TContentClass<AItemWarp> Warp("BP_ItemWarp", "/Game/Items/BP_ItemWarp");
    Notices(Cursor(Warp), {{"onPlayerUseWarp", "You used Warp"}, {"onEnemyUseWarp", "The opponent used Warp"}});
    static TContentClass<AItemProhibit> Prohibit("BP_ItemProhibit", "/Game/Items/BP_ItemProhibit");
    Notices(Cursor(Prohibit),
            {{"onPlayerUseProhibit", "You used Prohibit"}, {"onEnemyUseProhibit", "The opponent used Prohibit"}});
    static TContentClass<AItemDispel> Dispel("BP_ItemDispel", "/Game/Items/BP_ItemDispel");
    Notices(Cursor(Dispel),
            {{"onPlayerUseDispel", "You used Dispel"}, {"onEnemyUseDispel", "The opponent used Dispel"}});
    static TContentClass<AItemTie> Tie("BP_ItemTie", "/Game/Items/BP_ItemTie");
    Notices(Cursor(Tie), {{"onPlayerUseTie", "You used Tie"}, {"onEnemyUseTie", "The opponent used Tie"}});
    // A blocked attack is played as the attacker's animation; its end hands the turn over.
    Tie.On("onAttacked", [](AItemTie* Self, AGhostActor* attackingGhost) {
        UQVNBlueprintFunctionLibrary::Display("The attack was blocked by Tie");
        if (AMatchDirector* Director = AMatchDirector::Find(Self); Director && attackingGhost)
        {
            Director->OnAttackBlocked(attackingGhost, Self->targetGhost);
            Director->AnimateGhost(attackingGhost);
        }
    });
    static TContentClass<AItemSacrifice> Sacrifice("BP_ItemSacrifice", "/Game/Items/BP_ItemSacrifice");
    Notices(Cursor(Sacrifice),
            {{"onPlayerUseSacrifice", "You used Sacrifice"}, {"onEnemyUseSacrifice", "The opponent used Sacrifice"}});
    static TContentClass<AItemSpy> Spy("BP_ItemSpy", "/Game/Items/BP_ItemSpy");
    Notices(Cursor(Spy), {{"onPlayerUseSpy", "You used Spy"}, {"onEnemyUseSpy", "The opponent used Spy"}});

    GItemManagerClass = TContentClass<AItemManager>("BP_ItemManager", "/Game/Items/BP_ItemManager")
                            .Default("ItemStealBlueprint", TSubclassOf<AItemSteal>(Steal))
                            .Default("ItemVisualizeBlueprint", TSubclassOf<AItemVisualize>(Visualize))
                            .Default("ItemWarpBlueprint", TSubclassOf<AItemWarp>(Warp))
                            .Default("ItemProhibitBlueprint", TSubclassOf<AItemProhibit>(Prohibit))
                            .Default("ItemDispelBlueprint", TSubclassOf<AItemDispel>(Dispel))
                            .Default("ItemTieBlueprint", TSubclassOf<AItemTie>(Tie))
                            .Default("ItemSacrificeBlueprint", TSubclassOf<AItemSacrifice>(Sacrifice))
                            .Default("ItemSpyBlueprint", TSubclassOf<AItemSpy>(Spy));
});
} // namespace

UClass* WispenContent::ItemManagerClass() { return GItemManagerClass; }
