/*
 * Compares the live match with what the previous Update saw, and produces both sentences about
 * what changed and a status snapshot. Update finds the actors through Look, feeds the director's
 * events to Story, then runs the Read steps, which fill Current for StatusLines to lay out. Active
 * and GhostSquares carry the items and ghost positions from one Update to the next. The order
 * counts: Story comes before ReadTurn, ReadSeat before ReadConnection, and ReadItems before both
 * the replacement of GhostSquares and ReadAiming.
 */
#include "MatchWatch.h"
#include "Battle/Item/GhostItem.h"
#include "Battle/Item/ItemCatalog.h"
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
#include "WispenNetworkManager.h"
#include "WispenStateManager.h"
#include <algorithm>
#include <cmath>

namespace
{
template<typename T>
T* First(UWorld* World)
{
    return static_cast<T*>(UGameplayStatics::GetActorOfClass(World, T::StaticClass()));
}

const ASquareActor* SquareOf(const ACellActor* Cell) { return Cell ? Cell->SquareActor : nullptr; }

// The separator goes before each part except the first, so an empty array gives an empty string.
FString Join(const TArray<FString>& Parts, const char* Separator)
{
    FString Out;
    for (int32 I = 0; I < Parts.Num(); ++I)
        Out += (I ? FString(Separator) : FString()) + Parts[I];
    return Out;
}

// Ghosts are compared by address and never dereferenced, so a pointer remembered from an earlier
// Update can be looked up even if its ghost is gone. The answer is -1 when the ghost stands on no
// listed square.
int32 SquareOfGhost(const TArray<std::pair<const void*, int32>>& Ghosts, const void* Ghost)
{
    for (const auto& [G, SquareId] : Ghosts)
        if (G == Ghost)
            return SquareId;
    return -1;
}

// Gives "?" when there is no board or no cell has this id, so the result can be put into a
// sentence untested.
FString NameOf(const ABoardManager* Board, int32 SquareId)
{
    if (Board)
        for (const ACellActor* Cell : Board->Cells)
            if (const ASquareActor* Square = SquareOf(Cell); Square && Square->SquareId == SquareId)
                return FBoardView::SquareName(Square);
    return FString("?");
}

// Null means either that the item is not one of these three kinds or that its ghost is not set;
// callers treat both alike.
const AGhostActor* TargetOf(const UObject* Object)
{
    if (const auto* Tie = Cast<const AItemTie>(Object))
        return Tie->targetGhost;
    if (const auto* Sacrifice = Cast<const AItemSacrifice>(Object))
        return Sacrifice->targetGhost;
    if (const auto* Spy = Cast<const AItemSpy>(Object))
        return Spy->targetGhost;
    return nullptr;
}

// Zero for anything but a Steal.
int32 StealMoves(const UObject* Object)
{
    const auto* Steal = Cast<const AItemSteal>(Object);
    return Steal ? Steal->leftTurn : 0;
}

FString OnlineWaitText(const AMatchDirector& Director, AWispenStateManager& State)
{
    // A negative value means that no meeting countdown applies. Rounding up shows 4.2 seconds as
    // 5, so 0 appears only when the time is used up.
    if (const double Left = Director.MeetingSecondsLeft(); Left >= 0)
        return FString::Printf("Online: waiting for an opponent, %d s left", int32(std::ceil(Left)));
    const AWispenNetworkManager* Network = State.GetNetworkManager();
    return Network && Network->IsInRoom() ? FString("Setting up the match")
                                          : FString("Online: connecting to the realtime server");
}
} // namespace

// The actors are looked up afresh at each Update, so none of these pointers is kept between
// frames. Any of them may be null.
FMatchWatch::FLevel FMatchWatch::Look(UWorld* World)
{
    FLevel L;
    L.Game = World ? First<AWispenGameManager>(World) : nullptr;
    L.State = World ? First<AWispenStateManager>(World) : nullptr;
    L.Director = World ? AMatchDirector::Find(World) : nullptr;
    // Board, items and battle states are all reached through the game manager, so without it they
    // keep their defaults.
    if (!L.Game)
        return L;
    L.Board = L.Game->GetBoardManager();
    L.Items = L.Game->GetItemManager();
    L.Me = L.Game->getBattleState(true);
    L.Opponent = L.Game->getBattleState(false);
    // While there is no local battle state, the manager's own id stands in.
    L.LocalId = L.Me ? L.Me->PlayerId : L.Game->LocalPlayerId;
    return L;
}

TArray<FString> FMatchWatch::Update(UWorld* World, int32 GazeSquareId)
{
    // Cleared before the early return, so a world without its managers leaves a blank status, not
    // a stale one. It also means that bRevealOpponent must be earned again at each Update and
    // lapses by itself.
    Current = FStatus();
    const FLevel L = Look(World);
    if (!L.Game || !L.State)
        return {};
    // The director's events are taken even by a watch that tells them to no one.
    TArray<FString> Told = L.Director ? Story.Tell(L.Director->TakeEvents()) : TArray<FString>();
    // Story has already taken this frame's events, so ReadTurn shows an ending in the same Update
    // that reports it.
    ReadSeat(L, GazeSquareId);
    ReadTurn(L);
    ReadScore(L);
    // Where the ghosts stand matters only to the items: while none is in play or just ended, no walk.
    const bool bItems = !Active.empty() || (L.Items && L.Items->items.Num() > 0);
    // Active still holds the previous Update's items here, so an item that has just vanished also
    // gets the walk, which HowEnded needs to see where a warped ghost went.
    const FGhostSquares Ghosts = bItems ? ReadGhostSquares(L) : FGhostSquares();
    ReadItems(L, Ghosts, Told);
    // Replaced only after ReadItems, because HowEnded compares the old squares with the new ones.
    GhostSquares = Ghosts;
    ReadAiming(L);
    ReadConnection(L);
    return Told;
}

void FMatchWatch::ReadSeat(const FLevel& L, int32 GazeSquareId)
{
    Current.bBoard = L.Board && L.Board->Cells.Num() > 0;
    Current.Board.bPlayer1Side = L.Game->IsPlayer1Side;
    Current.Board.LocalPlayerId = L.LocalId;
    Current.Board.GazeSquareId = GazeSquareId;
    Current.bOnlineLine = L.Director && L.Director->bOnline;
    // A negative id means that no gaze is known; Gaze then stays empty.
    if (GazeSquareId >= 0)
        Current.Gaze = NameOf(L.Board, GazeSquareId);
}

// Whose turn, or the stage of the match; at the end the result, with the opponent's colours shown.
void FMatchWatch::ReadTurn(const FLevel& L)
{
    // Either source can end the match, and this is tested before the stage, so the result is shown
    // whatever the sequence says. A negative Shown means that the board has no result.
    if (const int32 Shown = FBoardView::Result(L.Board, L.LocalId); Shown >= 0 || !Story.Result().IsEmpty())
    {
        const FString& Result = Story.Result();
        // The story's sentence is preferred because it can carry the reason; the board only tells
        // a win (1) from a loss.
        Current.Turn = (Result.IsEmpty() ? FString(Shown == 1 ? "You win" : "You lose") : Result) + ". q quits";
        Current.Board.bRevealOpponent = true;
        return;
    }
    switch (L.State->CurrentNetworkSequence)
    {
    case ENetworkSequence::Initial:
        Current.Turn = L.Director && L.Director->bOnline ? OnlineWaitText(*L.Director, *L.State) : FString("Starting");
        break;
    case ENetworkSequence::Loading:
    case ENetworkSequence::Summons: Current.Turn = "Setting up the match"; break;
    case ENetworkSequence::Arranging:
    {
        // Without a director the time counts as negative, which reads as "Arrangement over".
        const double Left = L.Director ? L.Director->ArrangementSecondsLeft() : -1.0;
        Current.Turn = Left >= 0 ? FString::Printf("Arrange your ghosts: %d s left (Enter on two of them swaps them)",
                                                   int32(std::ceil(Left)))
                                 : FString("Arrangement over");
        break;
    }
    case ENetworkSequence::ReadyStartGame: Current.Turn = "Arrangement over: the match starts"; break;
    case ENetworkSequence::Game:
        // Both conditions are needed: the turn number must be the local player's and input must be
        // open. Otherwise the line says "Opponent's turn".
        Current.Turn = L.State->TurnPlayerNumber == L.LocalId && L.Game->InputActive
                           ? "Your turn: Enter on a ghost, then on a square (" + ItemCatalog::KeyRange() + " an item)"
                           : "Opponent's turn";
        break;
    }
}

void FMatchWatch::ReadScore(const FLevel& L)
{
    if (L.Me)
    {
        Current.TakenBlue = L.Me->KillBlueNum;
        Current.TakenRed = L.Me->KillRedNum;
    }
    // The local player's losses are the opponent's captures, so they come from the other battle
    // state.
    if (L.Opponent)
    {
        Current.LostBlue = L.Opponent->KillBlueNum;
        Current.LostRed = L.Opponent->KillRedNum;
    }
}

FMatchWatch::FGhostSquares FMatchWatch::ReadGhostSquares(const FLevel& L)
{
    FGhostSquares Ghosts;
    Ghosts.reserve(16);
    if (L.Board)
        for (const ACellActor* Cell : L.Board->Cells)
            if (const ASquareActor* Square = SquareOf(Cell); Square && Cell->GhostActor)
                Ghosts.Add({Cell->GhostActor, Square->SquareId});
    return Ghosts;
}

// The items in effect: each new one told, each listed in the status, each that ended told.
void FMatchWatch::ReadItems(const FLevel& L, const FGhostSquares& Ghosts, TArray<FString>& Told)
{
    // Built anew at each Update, so that an item missing from it but present in Active is known to
    // have ended.
    std::map<const IItemInterface*, FSeen> Now;
    if (L.Items)
        for (IItemInterface* Item : L.Items->items)
        {
            UObject* Object = Item ? Item->_getUObject() : nullptr;
            // A listed item whose object is no longer valid stays out of Now, and so counts as
            // ended.
            if (!IsValid(Object))
                continue;
            const FSeen Seen = See(L, Item, Object, Ghosts);
            if (!Active.count(Item))
                Told.Add(FMatchStory::ItemStarted(Seen));
            if (Seen.Type == int32(EItemType::VISUALIZE) && Seen.bMine)
                Current.Board.bRevealOpponent = true;
            // A Tie whose mark was overwritten blocks nothing any more.
            const AGhostActor* Target = TargetOf(Object);
            // An overwritten Tie drops out of the status here, but no ending is told for it yet.
            if (Seen.Type != int32(EItemType::TIE) || !Target || Target->ItemOnGhost == EItemTypeOnGhost::TIE)
                Current.InEffect.Add(FMatchStory::ItemInEffect(Seen));
            // Recorded even when the status leaves the item out; otherwise an overwritten Tie
            // would be told as ended, then as newly started at each following Update.
            Now[Item] = Seen;
        }
    // The sentence is made from the stored snapshot and the pointer serves only as a key, because
    // the item itself may no longer exist.
    for (const auto& [Item, Seen] : Active)
        if (!Now.count(Item))
            Told.Add(FMatchStory::ItemEnded(Seen, HowEnded(L, Seen, Ghosts)));
    Active = std::move(Now);
}

// Who used the item and where it stands; a ghost item marks its user's own ghost.
FMatchWatch::FSeen FMatchWatch::See(const FLevel& L, IItemInterface* Item, UObject* Object,
                                    const FGhostSquares& Ghosts) const
{
    const auto Known = Active.find(Item);
    // lastUseIsRPC describes only the latest use, so it is read when an item is first seen and
    // remembered from then on. Asking again later would credit the item to whoever used one last.
    FSeen Seen = Known != Active.end() ? Known->second : FSeen{Item->get_itemid(), !L.Items->lastUseIsRPC, {}};
    Seen.Moves = StealMoves(Object);
    if (const auto* Warp = Cast<AItemWarp>(Object))
        Seen.Where = FBoardView::SquareName(SquareOf(Warp->entranceCell));
    else if (const auto* Prohibit = Cast<AItemProhibit>(Object))
        Seen.Where = FBoardView::SquareName(SquareOf(Prohibit->prohibitionCell));
    else if (const AGhostActor* Target = TargetOf(Object))
    {
        // For a ghost item the owner of the marked ghost decides, overriding the guess from the
        // last use.
        Seen.bMine = Target->OwnerPlayerId == L.LocalId;
        // Follows the ghost as it moves. Once the ghost is off the board, the last known square
        // stays, and ItemEnded can still name it.
        if (const int32 At = SquareOfGhost(Ghosts, Target); At >= 0)
            Seen.Where = NameOf(L.Board, At);
    }
    return Seen;
}

// A Warp fired when the ghost that stood on its entrance stands elsewhere now; otherwise the
// item was dispelled, by the player whose use came last.
FMatchStory::FItemEnd FMatchWatch::HowEnded(const FLevel& L, const FSeen& Seen, const FGhostSquares& Ghosts) const
{
    FMatchStory::FItemEnd How;
    How.bByMe = L.Items && !L.Items->lastUseIsRPC;
    // GhostSquares holds the previous Update's positions and Ghosts the present ones. If the
    // entrance is g4 and the ghost that stood there is now on b2, SentTo becomes "b2". If it has
    // not moved or is off the board, SentTo stays empty and the Warp reads as dispelled.
    if (Seen.Type == int32(EItemType::WARP))
        for (const auto& [Ghost, SquareId] : GhostSquares)
            if (NameOf(L.Board, SquareId) == Seen.Where)
                if (const int32 At = SquareOfGhost(Ghosts, Ghost); At >= 0 && At != SquareId)
                    How.SentTo = NameOf(L.Board, At);
    return How;
}

// The item being aimed on this machine.
void FMatchWatch::ReadAiming(const FLevel& L)
{
    IItemInterface* Aimed = L.Items ? L.Items->currentItemPtr : nullptr;
    // An item already in Active is in effect, so it is not shown as being aimed even if it is
    // still the current one.
    if (UObject* Object = Aimed ? Aimed->_getUObject() : nullptr; IsValid(Object) && !Active.count(Aimed))
        Current.Item = FMatchStory::Aiming(Aimed->get_itemid());
}

// A 6 second timeout gives 1 second, a 1.5 second timeout gives 0.5, so the notice comes well
// before a short timeout runs out.
double FMatchWatch::ServerQuietSeconds(double TimeoutSeconds) { return std::min(1.0, TimeoutSeconds / 3); }

// Online: the server's silence against its timeout, else the opponent's silence while this
// machine waits on it.
void FMatchWatch::ReadConnection(const FLevel& L)
{
    const AWispenNetworkManager* Network = L.State->GetNetworkManager();
    if (!Current.bOnlineLine || !Network || !Network->IsConnected())
        return;
    // The server is checked first and only one notice is shown, since an opponent heard through a
    // silent server would seem silent too. The seconds are cut, not rounded up: 1.9 shows as 1.
    if (const double Server = Network->GetServerSilenceSeconds();
        Server >= ServerQuietSeconds(Network->GetServerTimeoutSeconds()))
        Current.Connection = FString::Printf("The realtime server is not answering… (%d s)", int32(Server));
    else if (const double Opponent = L.State->GetSecondsWaitingOnOpponent(); Opponent >= OpponentQuietSeconds)
        Current.Connection = FString::Printf("The opponent is not answering… (%d s)", int32(Opponent));
}

// The first four lines are always present, so each keeps its place; the item line is empty while
// nothing is aimed.
TArray<FString> FMatchWatch::StatusLines() const
{
    TArray<FString> Lines;
    Lines.Add(Current.Turn);
    Lines.Add(FString::Printf("You took %d blue, %d red | The opponent took %d blue, %d red", Current.TakenBlue,
                              Current.TakenRed, Current.LostBlue, Current.LostRed));
    Lines.Add("In effect: " + (Current.InEffect.Num() ? Join(Current.InEffect, ", ") : FString("no item")));
    Lines.Add(Current.Item);
    // A connection notice takes the place of the gaze. Online the fifth line is added even when
    // empty, so the status keeps its height as the gaze comes and goes; offline it appears only
    // with a gaze.
    if (!Current.Connection.IsEmpty())
        Lines.Add(Current.Connection);
    else if (Current.bOnlineLine || !Current.Gaze.IsEmpty())
        Lines.Add(Current.Gaze.IsEmpty() ? FString() : "The opponent looks at " + Current.Gaze);
    return Lines;
}
