/*
 * Provides recording versions of the eight item classes, an item manager configured with them, and
 * a fixture that plays items on a match board. A local item goes through Choose and then, if it
 * needs a target, AimAndConfirm; a peer's item goes through Receive in one step. Item events land
 * in FBoardEvents::Log next to the board's own, while local uses join the moves in Sent, so the
 * order between them can be checked. MoveAndEnd runs the item manager's step after a move without
 * waiting for an animation.
 */
#pragma once
#include "Battle/Item/ItemDispel.h"
#include "Battle/Item/ItemManager.h"
#include "Battle/Item/ItemProhibit.h"
#include "Battle/Item/ItemSacrifice.h"
#include "Battle/Item/ItemSpy.h"
#include "Battle/Item/ItemSteal.h"
#include "Battle/Item/ItemTie.h"
#include "Battle/Item/ItemVisualize.h"
#include "Battle/Item/ItemWarp.h"
#include "GameManagerFixture.h"

// Item content classes that record their events in FBoardEvents::Log as "<item>:<event> <args>",
// and an item manager content class configured with them.
inline FString At(const ACellActor* Cell)
{
    // A missing cell and a cell without a square both read "none", so a handler can log whatever
    // cell it is given.
    return Cell && Cell->SquareActor ? FString::Printf("%d,%d", Cell->SquareActor->Column, Cell->SquareActor->Row)
                                     : FString("none");
}
inline FString GhostName(const AGhostActor* Ghost)
{
    return Ghost ? FString::Printf("gh%d", Ghost->GhostId) : FString("null");
}

template<typename T>
TContentClass<T>& RecordAiming(TContentClass<T>& C, const FString& Tag)
{
    // Tag is captured by value because the handlers outlive this call. The class is returned by
    // reference so that further events can be chained on.
    return C.On("onSelectCell", [Tag](T*, ACellActor* Cell) { FBoardEvents::Add(Tag + ":onSelectCell " + At(Cell)); })
        .On("onDeselectCell", [Tag](T*, ACellActor* Cell) { FBoardEvents::Add(Tag + ":onDeselectCell " + At(Cell)); });
}

template<typename T>
TContentClass<T>& RecordPlain(TContentClass<T>& C, const FString& Tag, std::initializer_list<const char*> Events)
{
    // For events that carry no arguments; those with arguments need their own On call with a
    // matching handler. The name is copied into an FString, so the handler owns its text. Tag
    // "steal" and event "onPlayerUseSteal" give the line "steal:onPlayerUseSteal".
    for (const char* E : Events)
        C.On(E, [Tag, Name = FString(E)](T*) { FBoardEvents::Add(Tag + ":" + Name); });
    return C;
}

inline UClass* TestStealClass()
{
    // The content class is a named static because RecordPlain takes a non-const reference, which
    // cannot bind to a temporary. The second static makes the recording run once; repeating it on
    // each call would attach the handlers again.
    static TContentClass<AItemSteal> C("BP_TestItemSteal");
    static UClass* Class =
        RecordPlain(C, "steal", {"onPlayerUseSteal", "onEnemyUseSteal", "onPlayerEndSteal", "onEnemyEndSteal"});
    return Class;
}

inline UClass* TestVisualizeClass()
{
    static TContentClass<AItemVisualize> C("BP_TestItemVisualize");
    // Unlike steal, the list has an end event for the player's side alone.
    static UClass* Class =
        RecordPlain(C, "visualize", {"onPlayerUseVisualize", "onEnemyUseVisualize", "onPlayerEndVisualize"});
    return Class;
}

inline UClass* TestWarpClass()
{
    static TContentClass<AItemWarp> C("BP_TestItemWarp");
    // The inner RecordAiming adds the two cell events and hands the same class on to RecordPlain;
    // the events with arguments are chained after that.
    static UClass* Class =
        RecordPlain(RecordAiming(C, "warp"), "warp", {"onPlayerUseWarp", "onEnemyUseWarp"})
            .On("onFiredWarp", [](AItemWarp*, AGhostActor* G, FVector,
                                  FVector) { FBoardEvents::Add("warp:onFiredWarp " + GhostName(G)); })
            .On("onDestroy", [](AItemWarp*, ACellActor* Cell) { FBoardEvents::Add("warp:onDestroy " + At(Cell)); });
    return Class;
}

inline UClass* TestProhibitClass()
{
    static TContentClass<AItemProhibit> C("BP_TestItemProhibit");
    static UClass* Class =
        RecordPlain(RecordAiming(C, "prohibit"), "prohibit", {"onPlayerUseProhibit", "onEnemyUseProhibit"})
            .On("onDestroy",
                [](AItemProhibit*, ACellActor* Cell) { FBoardEvents::Add("prohibit:onDestroy " + At(Cell)); });
    return Class;
}

inline UClass* TestDispelClass()
{
    static TContentClass<AItemDispel> C("BP_TestItemDispel");
    static UClass* Class = RecordPlain(RecordAiming(C, "dispel"), "dispel", {"onPlayerUseDispel", "onEnemyUseDispel"});
    return Class;
}

inline UClass* TestTieClass()
{
    // onItemDestroyed is in the plain list here, as it is for sacrifice, since it carries no
    // argument.
    static TContentClass<AItemTie> C("BP_TestItemTie");
    static UClass* Class =
        RecordPlain(RecordAiming(C, "tie"), "tie", {"onPlayerUseTie", "onEnemyUseTie", "onItemDestroyed"})
            .On("onAttacked", [](AItemTie*, AGhostActor* G) { FBoardEvents::Add("tie:onAttacked " + GhostName(G)); });
    return Class;
}

inline UClass* TestSacrificeClass()
{
    static TContentClass<AItemSacrifice> C("BP_TestItemSacrifice");
    static UClass* Class = RecordPlain(RecordAiming(C, "sacrifice"), "sacrifice",
                                       {"onPlayerUseSacrifice", "onEnemyUseSacrifice", "onItemDestroyed"})
                               .On("onAttacked", [](AItemSacrifice*, AGhostActor* G) {
                                   FBoardEvents::Add("sacrifice:onAttacked " + GhostName(G));
                               });
    return Class;
}

inline UClass* TestSpyClass()
{
    static TContentClass<AItemSpy> C("BP_TestItemSpy");
    // Spy's onItemDestroyed carries a side, so it cannot go in the plain list as it does for tie
    // and sacrifice; it logs "spy:onItemDestroyed true" or "false".
    static UClass* Class = RecordPlain(RecordAiming(C, "spy"), "spy", {"onPlayerUseSpy", "onEnemyUseSpy"})
                               .On("onAttacked",
                                   [](AItemSpy*, AGhostActor* G, bool IsPlayer) {
                                       FBoardEvents::Add("spy:onAttacked " + GhostName(G) + " " + B(IsPlayer));
                                   })
                               .On("onItemDestroyed", [](AItemSpy*, bool IsPlayer) {
                                   FBoardEvents::Add(FString("spy:onItemDestroyed ") + B(IsPlayer));
                               });
    return Class;
}

// The item manager as a level would configure it.
inline UClass* TestItemManagerClass()
{
    // Calling the eight class functions here also registers the item classes on first use. The
    // defaults are given by property name, so a renamed property of AItemManager has to be renamed
    // here too.
    static UClass* Class = TContentClass<AItemManager>("BP_TestItemManager")
                               .Default("ItemStealBlueprint", TSubclassOf<AItemSteal>(TestStealClass()))
                               .Default("ItemVisualizeBlueprint", TSubclassOf<AItemVisualize>(TestVisualizeClass()))
                               .Default("ItemWarpBlueprint", TSubclassOf<AItemWarp>(TestWarpClass()))
                               .Default("ItemProhibitBlueprint", TSubclassOf<AItemProhibit>(TestProhibitClass()))
                               .Default("ItemDispelBlueprint", TSubclassOf<AItemDispel>(TestDispelClass()))
                               .Default("ItemTieBlueprint", TSubclassOf<AItemTie>(TestTieClass()))
                               .Default("ItemSacrificeBlueprint", TSubclassOf<AItemSacrifice>(TestSacrificeClass()))
                               .Default("ItemSpyBlueprint", TSubclassOf<AItemSpy>(TestSpyClass()));
    return Class;
}

// A match board (GameManagerTest) with the test item manager. Sent records the local uses
// that the game manager would send to the peer.
class ItemTest : public GameManagerTest
{
protected:
    explicit ItemTest(bool bPlayer1Side = true) : GameManagerTest(bPlayer1Side)
    {
        // The base constructor has already started the match, so GM and W are ready for use here.
        Items = W.Spawn<AItemManager>(TestItemManagerClass());
        // Goes to the same list as moves and selections, so a test sees in which order they were
        // sent. A use of item 3 on target 20 without parameters reads "item 3 20 0 0".
        GM->OnLocalUseItem = [this](int32 Id, int32 Target, int32 P1, int32 P2) {
            Sent.Add(FString::Printf("item %d %d %d %d", Id, Target, P1, P2));
        };
        // Drops the messages of the set-up, so that Messages and Infos start with those of the
        // test.
        GEngine->ClearMessageHistory();
    }

    // The local player chooses an item: created, then init (which uses Steal and Visualize at once).
    IItemInterface* Choose(EItemType Type)
    {
        // The second argument tells the sides apart: false for the local player here, true for the
        // peer in Receive.
        GM->setItem(Type, false);
        return NewestItem();
    }
    IItemInterface* NewestItem() const
    {
        const TArray<AActor*>& Actors = W.World()->GetActors();
        for (size_t I = Actors.size(); I-- > 0;)
            if (auto* Item = Cast<AItemBase>(Actors[I]))
                return Item;
        return nullptr;
    }
    // The peer's use arrives: created, used and released within one command.
    IItemInterface* Receive(EItemType Type, int32 Target, int32 P1 = 0)
    {
        GM->setItem(Type, true);
        // Read between the two calls, because the use releases the item and the manager's pointer
        // can no longer be relied on afterwards.
        IItemInterface* Item = Items->currentItemPtr;
        GM->UseItem(Target, P1, 0, true);
        return Item;
    }
    // Aims a chosen item at a cell, stepping the cursor by the game's directions, and confirms.
    void AimAndConfirm(IItemInterface* Item, std::initializer_list<EDirectionU> Steps)
    {
        // Steps are taken in the order given; an empty list confirms at the cell where the aim
        // starts. Item must not be null.
        for (EDirectionU D : Steps)
            Item->handle_direction(D);
        Item->handle_yes();
    }
    // A move and the end of its animation as the end-of-movement path runs it.
    void MoveAndEnd(int32 FromC, int32 FromR, int32 ToC, int32 ToR, bool bReceived)
    {
        // Fetched before the move, while the ghost is still on the starting cell; afterMove needs
        // the ghost that moved, not whatever that cell holds later.
        AGhostActor* Mover = GhostAt(FromC, FromR);
        GM->MoveGhost(SquareId(FromC, FromR), SquareId(ToC, ToR), bReceived);
        Items->afterMove(Mover);
    }
    template<typename T>
    T* As(IItemInterface* Item) const
    {
        // The interface pointer is turned into its object first, since Cast works on objects. A
        // null item or an item of another class gives null.
        return Item ? Cast<T>(Item->_getUObject()) : nullptr;
    }
    TArray<FString> Messages() const { return W.MessageTexts(); }
    // The "[INFO] " messages, without their prefix.
    TArray<FString> Infos() const
    {
        TArray<FString> Out;
        // The prefix "[INFO] " is 7 characters long with its space, so Mid(7) turns "[INFO]
        // connected" into "connected". Messages of other kinds are skipped.
        for (const FString& M : W.MessageTexts())
            if (M.StartsWith("[INFO] "))
                Out.Add(M.Mid(7));
        return Out;
    }

    AItemManager* Items = nullptr;
};
