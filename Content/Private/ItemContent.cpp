// The default level's items: each use and each end is shown as a notice, the item cursor as
// the square's selected highlight, and the item manager is configured with the eight classes.
#include "Battle/Item/ItemCatalog.h"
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
// Null until the registrar's function at the end of this file has run; ItemManagerClass hands it
// to the level description.
UClass* GItemManagerClass = nullptr;

// What an item's use or end event tells, the item named from the item table.
enum class ENotice : uint8
{
    YouUsed, // after which play goes on with the move selection
    OpponentUsed,
    YoursEnded,
    OpponentsEnded,
};

FString NoticeText(ENotice Notice, EItemType Type)
{
    // The name is looked up by the item type's number, so the notices follow the item table when a
    // name changes there.
    const FString Name = ItemCatalog::NameOf(int32(Type));
    switch (Notice)
    {
    case ENotice::YouUsed: return "You used " + Name;
    case ENotice::OpponentUsed: return "The opponent used " + Name;
    case ENotice::YoursEnded: return "Your " + Name + " ended";
    case ENotice::OpponentsEnded: return "The opponent's " + Name + " ended";
    }
    // Reached only by a value that is none of the four enumerators, since each case returns.
    return Name;
}

// Returns the class object it was given, as Cursor does, so that the two calls can be nested
// around one object.
template<typename T>
TContentClass<T>& Notices(TContentClass<T>& C, EItemType Type,
                          std::initializer_list<std::pair<const char*, ENotice>> EventNotices)
{
    // The text is put together once, at binding, and stored in the handler together with the flag.
    // The handler thus needs nothing from the list of pairs, which is gone by the time an event
    // comes.
    for (const auto& [Event, Notice] : EventNotices)
        C.On(Event, [Text = NoticeText(Notice, Type), bLocalUse = Notice == ENotice::YouUsed](T* Self) {
            UQVNBlueprintFunctionLibrary::Display(Text);
            // Only the local player's own use leads back to choosing a move; doing the same for
            // the opponent's use would start a selection on the wrong side.
            if (bLocalUse)
                if (AMatchDirector* Director = AMatchDirector::Find(Self))
                    Director->OnItemUsed();
        });
    return C;
}

template<typename T>
TContentClass<T>& Cursor(TContentClass<T>& C)
{
    // Selecting paints SH_Selected in the view only and leaves the square's HighlightType alone.
    // That is what lets the deselect handler put back the highlight the square had beneath the
    // cursor. A cell that is null or has no square is ignored in both.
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
    using N = ENotice;
    // The item classes are named statics, not temporaries: Notices and Cursor take them by
    // reference, and the same objects are used again below as the item manager's defaults.
    static TContentClass<AItemSteal> Steal("BP_ItemSteal", "/Game/Items/BP_ItemSteal");
    Notices(Steal, EItemType::STEAL,
            {{"onPlayerUseSteal", N::YouUsed},
             {"onEnemyUseSteal", N::OpponentUsed},
             {"onPlayerEndSteal", N::YoursEnded},
             {"onEnemyEndSteal", N::OpponentsEnded}});
    static TContentClass<AItemVisualize> Visualize("BP_ItemVisualize", "/Game/Items/BP_ItemVisualize");
    // Neither STEAL nor VISUALIZE gets the cell cursor; the six items after them do.
    Notices(Visualize, EItemType::VISUALIZE,
            {{"onPlayerUseVisualize", N::YouUsed},
             {"onEnemyUseVisualize", N::OpponentUsed},
             {"onPlayerEndVisualize", N::YoursEnded}});
    static TContentClass<AItemWarp> Warp("BP_ItemWarp", "/Game/Items/BP_ItemWarp");
    // Cursor binds its two events first and returns Warp, to which Notices then adds the use
    // events. The remaining items follow the same pattern.
    Notices(Cursor(Warp), EItemType::WARP, {{"onPlayerUseWarp", N::YouUsed}, {"onEnemyUseWarp", N::OpponentUsed}});
    static TContentClass<AItemProhibit> Prohibit("BP_ItemProhibit", "/Game/Items/BP_ItemProhibit");
    Notices(Cursor(Prohibit), EItemType::PROHIBIT,
            {{"onPlayerUseProhibit", N::YouUsed}, {"onEnemyUseProhibit", N::OpponentUsed}});
    static TContentClass<AItemDispel> Dispel("BP_ItemDispel", "/Game/Items/BP_ItemDispel");
    Notices(Cursor(Dispel), EItemType::DISPEL,
            {{"onPlayerUseDispel", N::YouUsed}, {"onEnemyUseDispel", N::OpponentUsed}});
    static TContentClass<AItemTie> Tie("BP_ItemTie", "/Game/Items/BP_ItemTie");
    Notices(Cursor(Tie), EItemType::TIE, {{"onPlayerUseTie", N::YouUsed}, {"onEnemyUseTie", N::OpponentUsed}});
    // A blocked attack is played as the attacker's animation; its end hands the turn over.
    Tie.On("onAttacked", [](AItemTie* Self, AGhostActor* attackingGhost) {
        UQVNBlueprintFunctionLibrary::Display("The attack was blocked by " +
                                              ItemCatalog::NameOf(int32(EItemType::TIE)));
        // The notice above needs neither a director nor an attacker, but the event and the
        // animation need both.
        if (AMatchDirector* Director = AMatchDirector::Find(Self); Director && attackingGhost)
        {
            // The event reads both ghosts' cells from the board at this moment. AnimateGhost then
            // queues the attacker, and Tick later calls its OnGhostMovementFinished, just as for a
            // real move.
            Director->OnAttackBlocked(attackingGhost, Self->targetGhost);
            Director->AnimateGhost(attackingGhost);
        }
    });
    static TContentClass<AItemSacrifice> Sacrifice("BP_ItemSacrifice", "/Game/Items/BP_ItemSacrifice");
    Notices(Cursor(Sacrifice), EItemType::SACRIFICE,
            {{"onPlayerUseSacrifice", N::YouUsed}, {"onEnemyUseSacrifice", N::OpponentUsed}});
    static TContentClass<AItemSpy> Spy("BP_ItemSpy", "/Game/Items/BP_ItemSpy");
    Notices(Cursor(Spy), EItemType::SPY, {{"onPlayerUseSpy", N::YouUsed}, {"onEnemyUseSpy", N::OpponentUsed}});

    // This comes last because the defaults refer to the eight classes defined above. Each default
    // is matched by the property's name as text, so the strings have to follow the item manager's
    // property names.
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
