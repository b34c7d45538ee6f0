#include "MatchWatch.h"
#include "Battle/Item/GhostItem.h"
#include "Battle/Item/ItemManager.h"
#include "Battle/Item/ItemProhibit.h"
#include "Battle/Item/ItemSacrifice.h"
#include "Battle/Item/ItemSpy.h"
#include "Battle/Item/ItemSteal.h"
#include "Battle/Item/ItemTie.h"
#include "Battle/Item/ItemWarp.h"
#include "GameplayStatics.h"
#include "MatchDirector.h"
#include "WispenGameManager.h"
#include "WispenStateManager.h"
#include <cmath>

namespace
{
const char* const ItemNames[] = {"Steal", "Visualize", "Warp", "Prohibit", "Dispel", "Tie", "Sacrifice", "Spy"};

FString ItemName(int32 Type) { return Type >= 0 && Type < 8 ? FString(ItemNames[Type]) : FString("An item"); }

template<typename T>
T* First(UWorld* World)
{
    return static_cast<T*>(UGameplayStatics::GetActorOfClass(World, T::StaticClass()));
}

const ASquareActor* SquareOf(const ACellActor* Cell) { return Cell ? Cell->SquareActor : nullptr; }

FString Join(const TArray<FString>& Parts, const char* Separator)
{
    FString Out;
    for (int32 I = 0; I < Parts.Num(); ++I)
        Out += (I ? FString(Separator) : FString()) + Parts[I];
    return Out;
}

// What the local player is asked to do while aiming an item.
FString AimingText(int32 Type)
{
    const FString Keys = "w/a/s/d move, Esc cancels";
    switch (static_cast<EItemType>(Type))
    {
    case EItemType::WARP: return "Aiming Warp: Enter sets it on an empty square; " + Keys;
    case EItemType::PROHIBIT: return "Aiming Prohibit: Enter closes an empty square; " + Keys;
    case EItemType::DISPEL: return "Aiming Dispel: Enter clears a marked square; " + Keys;
    case EItemType::TIE:
    case EItemType::SACRIFICE:
    case EItemType::SPY: return "Aiming " + ItemName(Type) + ": Enter puts it on one of your ghosts; " + Keys;
    default: return "Using " + ItemName(Type);
    }
}
} // namespace

TArray<FString> FMatchWatch::Update(UWorld* World, int32 GazeSquareId)
{
    TArray<FString> Told;
    const FStatus Previous = std::move(Current);
    Current = FStatus();
    AWispenGameManager* Game = World ? First<AWispenGameManager>(World) : nullptr;
    AWispenStateManager* State = World ? First<AWispenStateManager>(World) : nullptr;
    const AMatchDirector* Director = World ? AMatchDirector::Find(World) : nullptr;
    if (!Game || !State)
    {
        Current.Turn = "Starting";
        return Told;
    }
    ABoardManager* Board = Game->GetBoardManager();
    AItemManager* Items = Game->GetItemManager();
    const APlayerBattleState* Me = Game->getBattleState(true);
    const APlayerBattleState* Opponent = Game->getBattleState(false);
    const int32 LocalId = Me ? Me->PlayerId : Game->LocalPlayerId;
    Current.bBoard = Board && Board->Cells.Num() > 0;
    Current.Board.bPlayer1Side = Game->IsPlayer1Side;
    Current.Board.LocalPlayerId = LocalId;
    Current.Board.GazeSquareId = GazeSquareId;

    // Whose turn, or the stage of the match.
    if (const int32 Result = FBoardView::Result(Board, LocalId); Result >= 0)
        Current.Turn = Result == 1 ? "You win. q quits" : "You lose. q quits";
    else
        switch (State->CurrentNetworkSequence)
        {
        case ENetworkSequence::Initial:
            Current.Turn =
                Director && Director->bOnline ? "Online: connecting, then waiting for an opponent" : "Starting";
            break;
        case ENetworkSequence::Loading:
        case ENetworkSequence::Summons: Current.Turn = "Setting up the match"; break;
        case ENetworkSequence::Arranging:
        {
            const double Left = Director ? Director->ArrangementSecondsLeft() : -1.0;
            Current.Turn = Left >= 0
                               ? FString::Printf("Arrange your ghosts: %d s left (Enter on two of them swaps them)",
                                                 int32(std::ceil(Left)))
                               : FString("Arrangement over");
            break;
        }
        case ENetworkSequence::ReadyStartGame: Current.Turn = "Arrangement over: the match starts"; break;
        case ENetworkSequence::Game:
            Current.Turn = State->TurnPlayerNumber == LocalId && Game->InputActive
                               ? "Your turn: Enter on a ghost, then on a square (1-8 an item)"
                               : "Opponent's turn";
            break;
        }

    if (Me)
    {
        Current.TakenBlue = Me->KillBlueNum;
        Current.TakenRed = Me->KillRedNum;
    }
    if (Opponent)
    {
        Current.LostBlue = Opponent->KillBlueNum;
        Current.LostRed = Opponent->KillRedNum;
    }
    // Captures, one sentence each.
    const auto TellTaken = [&](int32 Now, int32 Before, const char* Text) {
        for (int32 I = Before; I < Now; ++I)
            Told.Add(Text);
    };
    TellTaken(Current.TakenBlue, Previous.TakenBlue, "You took a blue ghost");
    TellTaken(Current.TakenRed, Previous.TakenRed, "You took a red ghost");
    TellTaken(Current.LostBlue, Previous.LostBlue, "The opponent took one of your blue ghosts");
    TellTaken(Current.LostRed, Previous.LostRed, "The opponent took one of your red ghosts");

    // Where every ghost stands now; a square's name is made only when something is told of it.
    TArray<std::pair<const void*, int32>> Ghosts; // ghost -> square id, board order
    Ghosts.reserve(16);
    const auto SquareOfGhost = [&](const void* Ghost) {
        for (const auto& [G, SquareId] : Ghosts)
            if (G == Ghost)
                return SquareId;
        return -1;
    };
    if (Board)
        for (const ACellActor* Cell : Board->Cells)
            if (const ASquareActor* Square = SquareOf(Cell); Square && Cell->GhostActor)
                Ghosts.Add({Cell->GhostActor, Square->SquareId});
    const auto NameOf = [&](int32 SquareId) {
        if (Board)
            for (const ACellActor* Cell : Board->Cells)
                if (const ASquareActor* Square = SquareOf(Cell); Square && Square->SquareId == SquareId)
                    return FBoardView::SquareName(Square);
        return FString("?");
    };
    if (GazeSquareId >= 0)
        Current.Gaze = NameOf(GazeSquareId);

    // Items that came into effect.
    std::map<const IItemInterface*, FSeen> Now;
    if (Items)
        for (IItemInterface* Item : Items->items)
        {
            UObject* Object = Item ? Item->_getUObject() : nullptr;
            if (!IsValid(Object))
                continue;
            const auto Known = Active.find(Item);
            FSeen Seen = Known != Active.end() ? Known->second : FSeen{Item->get_itemid(), !Items->lastUseIsRPC, {}};
            const FString Who = Seen.bMine ? "You" : "The opponent";
            const AGhostActor* Target = nullptr;
            if (auto* Warp = Cast<AItemWarp>(Object))
                Seen.Where = FBoardView::SquareName(SquareOf(Warp->entranceCell));
            else if (auto* Prohibit = Cast<AItemProhibit>(Object))
                Seen.Where = FBoardView::SquareName(SquareOf(Prohibit->prohibitionCell));
            else if (auto* Tie = Cast<AItemTie>(Object))
                Target = Tie->targetGhost;
            else if (auto* Sacrifice = Cast<AItemSacrifice>(Object))
                Target = Sacrifice->targetGhost;
            else if (auto* Spy = Cast<AItemSpy>(Object))
                Target = Spy->targetGhost;
            if (Target)
            {
                Seen.bMine = Target->OwnerPlayerId == LocalId; // ghost items mark the user's own ghost
                if (const int32 At = SquareOfGhost(Target); At >= 0)
                    Seen.Where = NameOf(At);
            }
            const bool bSecret =
                !Seen.bMine && (Seen.Type == int32(EItemType::SACRIFICE) || Seen.Type == int32(EItemType::SPY));
            if (Known == Active.end())
                switch (static_cast<EItemType>(Seen.Type))
                {
                case EItemType::STEAL:
                {
                    const auto* Steal = Cast<AItemSteal>(Object);
                    Told.Add(
                        FString::Printf("%s used Steal: it lasts %d more moves", *Who, Steal ? Steal->leftTurn : 0));
                    break;
                }
                case EItemType::VISUALIZE:
                    Told.Add(Seen.bMine ? FString("You used Visualize: the opponent's colours are shown until the next "
                                                  "move ends")
                                        : FString("The opponent used Visualize: they see your colours until the next "
                                                  "move ends"));
                    break;
                case EItemType::WARP:
                    Told.Add(Who + " set a warp on " + Seen.Where +
                             ": the next ghost to stop there is sent to a random free square");
                    break;
                case EItemType::PROHIBIT:
                    Told.Add(Who + " prohibited " + Seen.Where + ": no ghost may move there");
                    break;
                case EItemType::TIE:
                    Told.Add((Seen.bMine ? FString("You tied your ghost on ")
                                         : FString("The opponent tied their ghost on ")) +
                             Seen.Where + ": an attack on it is blocked");
                    break;
                case EItemType::SACRIFICE:
                    Told.Add(bSecret ? FString("The opponent used Sacrifice on one of their ghosts")
                                     : "You used Sacrifice on your ghost on " + Seen.Where +
                                           ": whoever takes it loses the attacker too");
                    break;
                case EItemType::SPY:
                    Told.Add(bSecret ? FString("The opponent used Spy on one of their ghosts")
                                     : "You put a Spy on your ghost on " + Seen.Where +
                                           ": you are told when it is attacked");
                    break;
                default: Told.Add(Who + " used " + ItemName(Seen.Type)); break;
                }

            // The item's entry in the status.
            const FString Owner = Seen.bMine ? " (yours)" : " (opponent's)";
            if (Seen.Type == int32(EItemType::STEAL))
            {
                const auto* Steal = Cast<AItemSteal>(Object);
                Current.InEffect.Add(FString::Printf("Steal%s, %d moves", *Owner, Steal ? Steal->leftTurn : 0));
            }
            else if (Seen.Type == int32(EItemType::VISUALIZE))
            {
                Current.InEffect.Add("Visualize" + Owner);
                if (Seen.bMine)
                    Current.Board.bRevealOpponent = true;
            }
            else if (Seen.Type != int32(EItemType::TIE) || !Target || Target->ItemOnGhost == EItemTypeOnGhost::TIE)
                Current.InEffect.Add(ItemName(Seen.Type) + (bSecret ? FString() : " " + Seen.Where) + Owner);
            // (a Tie whose mark was overwritten blocks nothing any more)
            Now[Item] = Seen;
        }

    // Items that ended.
    for (const auto& [Item, Seen] : Active)
    {
        if (Now.count(Item))
            continue;
        const FString Whose = Seen.bMine ? "Your " : "The opponent's ";
        const FString By = Items && !Items->lastUseIsRPC ? "you" : "the opponent";
        switch (static_cast<EItemType>(Seen.Type))
        {
        case EItemType::STEAL: Told.Add(Whose + "Steal ended"); break;
        case EItemType::VISUALIZE:
            Told.Add(Seen.bMine ? FString("Your Visualize ended: the opponent's colours are hidden again")
                                : FString("The opponent's Visualize ended"));
            break;
        case EItemType::WARP:
        {
            // Fired: the ghost that stood on the entrance stands elsewhere now.
            FString Moved;
            for (const auto& [Ghost, SquareId] : GhostSquares)
                if (NameOf(SquareId) == Seen.Where)
                    if (const int32 At = SquareOfGhost(Ghost); At >= 0 && At != SquareId)
                        Moved = NameOf(At);
            Told.Add(Moved.IsEmpty() ? "The warp on " + Seen.Where + " was dispelled by " + By
                                     : "The warp on " + Seen.Where + " sent the ghost there to " + Moved);
            break;
        }
        case EItemType::PROHIBIT: Told.Add(Seen.Where + " is open again: " + By + " dispelled the Prohibit"); break;
        case EItemType::SACRIFICE:
            Told.Add(Seen.bMine ? "Your sacrificed ghost on " + Seen.Where + " was taken: its attacker is gone too"
                                : FString("The opponent's sacrificed ghost was taken: its attacker is gone too"));
            break;
        case EItemType::SPY:
            Told.Add(Seen.bMine ? "Your spied ghost on " + Seen.Where + " was attacked"
                                : FString("The opponent's spied ghost was attacked"));
            break;
        default: Told.Add(Whose + ItemName(Seen.Type) + " ended"); break;
        }
    }
    Active = std::move(Now);
    GhostSquares = std::move(Ghosts);

    // The item being aimed on this machine.
    if (Items && Items->currentItemPtr)
        if (UObject* Object = Items->currentItemPtr->_getUObject();
            IsValid(Object) && !Active.count(Items->currentItemPtr))
            Current.Item = AimingText(Items->currentItemPtr->get_itemid());
    return Told;
}

TArray<FString> FMatchWatch::StatusLines() const
{
    TArray<FString> Lines;
    Lines.Add(Current.Turn);
    Lines.Add(FString::Printf("You took %d blue, %d red | The opponent took %d blue, %d red", Current.TakenBlue,
                              Current.TakenRed, Current.LostBlue, Current.LostRed));
    if (!Current.Item.IsEmpty())
        Lines.Add(Current.Item);
    Lines.Add("In effect: " + (Current.InEffect.Num() ? Join(Current.InEffect, ", ") : FString("no item")));
    if (!Current.Gaze.IsEmpty())
        Lines.Add("The opponent looks at " + Current.Gaze);
    return Lines;
}
