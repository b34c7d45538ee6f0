/*
 * Runs a match from its first phase to its end: it answers the state manager's phases, meets an
 * opponent online, times the turns and records what happens as match events. Incoming events
 * mostly set a deadline or move OnlineStage on, and Tick does the work once the world's clock
 * passes the deadline; -1 means none is set. Online the stages go from Connecting through Joining
 * and Waiting, with a possible detour by Leaving and BackingOff back to Joining, to Playing and
 * Over. Finish closes the run, and from then on Tick returns early.
 */
#include "MatchDirector.h"
#include "Battle/Item/ItemBase.h"
#include "Battle/Item/ItemCatalog.h"
#include "Battle/Item/ItemManager.h"
#include "BoardManager.h"
#include "GameplayStatics.h"
#include "HeadMountedDisplay.h"
#include "PlayerCameraManager.h"
#include "InputComponent.h"
#include "ClassBuilder.h"
#include "QVNBlueprintFunctionLibrary.h"
#include "SelvarActorUtil.h"
#include "WispenGameManager.h"
#include "WispenNetworkManager.h"
#include "WispenStateManager.h"
#include <cmath>
#include <cstdlib>
#include <random>

IMPLEMENT_CLASS(AMatchDirector);
void AMatchDirector::Register(TClassBuilder<AMatchDirector>& B)
{
    // The three functions registered at the end are bound with BindDynamic and AddDynamic.
    // Unreal's dynamic delegates call by reflected name, so a function bound that way has to be
    // registered here.
    B.Property<&AMatchDirector::AnimationSeconds>("AnimationSeconds", CPF_EditAnywhere)
        .Property<&AMatchDirector::AiThinkSeconds>("AiThinkSeconds", CPF_EditAnywhere)
        .Property<&AMatchDirector::ArrangementSeconds>("ArrangementSeconds", CPF_EditAnywhere)
        .Property<&AMatchDirector::bAutoplay>("bAutoplay", CPF_EditAnywhere)
        .Property<&AMatchDirector::bOnline>("bOnline", CPF_EditAnywhere)
        .Property<&AMatchDirector::MeetingSeconds>("MeetingSeconds", CPF_EditAnywhere)
        .Property<&AMatchDirector::HandshakeSeconds>("HandshakeSeconds", CPF_EditAnywhere)
        .Property<&AMatchDirector::bHeadset>("bHeadset", CPF_EditAnywhere)
        .Function<&AMatchDirector::OnConnected>("OnConnected", {"bSuccess"})
        .Function<&AMatchDirector::OnJoined>("OnJoined", {"bSuccess"})
        .Function<&AMatchDirector::OnFoundWaitingPlayer>("OnFoundWaitingPlayer");
}

namespace
{
// Content calls the state manager's protected stage functions by name, as Blueprints do; a call
// that does not run is reported.
void Report(const char* Name, ECallResult Result)
{
    // The failure is only displayed; the caller goes on with its next stage.
    if (Result != ECallResult::Ran)
        UQVNBlueprintFunctionLibrary::DisplayError(FString::Printf("Content could not call %s", Name));
}
void Stage(AWispenStateManager* S, const char* Name) { Report(Name, CallFunctionByName<void()>(S, FName(Name))); }
template<typename A>
void Stage(AWispenStateManager* S, const char* Name, A Arg)
{
    // A is deduced from the argument and becomes the signature asked for: passing true asks for a
    // function of type void(bool).
    Report(Name, CallFunctionByName<void(A)>(S, FName(Name), Arg));
}

// A random back-off before joining again: two players that left their rooms at the same moment
// come back at different times, so that one finds the other's room.
double BackOffSeconds()
{
    // Seeded once per process from random_device. With a fixed seed both players would draw the
    // same delays, from 0.1 to 1.5 s, and could keep missing each other.
    static std::mt19937 Random{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.1, 1.5)(Random);
}
} // namespace

// Unreal ticks an actor only if this is set, and every deadline in this class depends on Tick.
AMatchDirector::AMatchDirector() { PrimaryActorTick.bCanEverTick = true; }

// The game manager's refusals of local input become match events.
void AMatchDirector::BeginPlay()
{
    Super::BeginPlay();
    auto* Game =
        static_cast<AWispenGameManager*>(UGameplayStatics::GetActorOfClass(this, AWispenGameManager::StaticClass()));
    if (!Game)
        return;
    // The callback is kept by the game manager and may be called after this actor is gone, so it
    // holds a weak pointer and does nothing once that is empty.
    Game->OnLocalRefusal = [Self = TWeakObjectPtr<AMatchDirector>(this)](BoardRules::ERefusal Why,
                                                                         BoardRules::FPosition At, int32 ItemType) {
        if (AMatchDirector* Director = Self.Get())
            Director->OnRefused(Why, At, ItemType);
    };
}

FMatchEvent& AMatchDirector::Tell(FMatchEvent::EKind Kind)
{
    // The reference points into the Events array, and a later Add may move the array's storage.
    // Callers therefore fill in one event completely before they call Tell again.
    FMatchEvent& E = Events[Events.Add(FMatchEvent())];
    E.Kind = Kind;
    return E;
}

void AMatchDirector::OnRefused(BoardRules::ERefusal Why, BoardRules::FPosition At, int32 ItemType)
{
    FMatchEvent& Refused = Tell(FMatchEvent::EKind::Refused);
    Refused.Why = Why;
    Refused.To = {At.Column, At.Row};
    Refused.Item = ItemType;
}

// Gives null when the level has no director, which the content handlers test before each call.
AMatchDirector* AMatchDirector::Find(const UObject* Context)
{
    return static_cast<AMatchDirector*>(UGameplayStatics::GetActorOfClass(Context, StaticClass()));
}

// Without a world the time is 0, so the deadline comparisons still have a number to work with.
double AMatchDirector::Now() const { return GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0; }

AWispenStateManager* AMatchDirector::StateManager() const
{
    return FindActorOfClass<AWispenStateManager>(ASelvarActorUtil::Instance);
}

void AMatchDirector::OnPhase(AWispenStateManager* S, ENetworkSequence Phase)
{
    // The phase is stored before any stage function runs, because OnGhostTaken and OnGhostMoved
    // read it to decide whether a move belongs to play or to the arrangement.
    S->CurrentNetworkSequence = Phase;
    switch (Phase)
    {
    case ENetworkSequence::Initial:
        S->SetPlayerInfo("Player", EPlayerType::CT_Mireyo, true);
        S->SetPlayerInfo(bOnline ? "Opponent" : "Battle AI", EPlayerType::CT_Bort, false);
        // Offline the whole start happens inside this call. Online only the connection is begun,
        // and StartMatch follows once the room holds two players.
        if (!bOnline)
        {
            StartMatch(S);
            break;
        }
        if (AWispenNetworkManager* Network = S->GetNetworkManager())
        {
            // Set before PhotonConnect, because OnConnected ignores a result that arrives in any
            // other stage, even one delivered during the call.
            OnlineStage = EStage::Connecting;
            FPhotonEventResult Connected;
            Connected.BindDynamic(this, &AMatchDirector::OnConnected);
            Network->PhotonConnect("Player", Connected);
        }
        else
            Fail(EMatchExit::NoServer, "The level has no network manager");
        break;
    case ENetworkSequence::Summons:
        Stage(S, "SummonsPlayer", ECharacterType::CT_Lio);
        Stage(S, "SummonsEnemy", ECharacterType::CT_Vos);
        Stage(S, "OnFinishSummons");
        // Each step of the start renews the deadline. If the next phase does not come in time,
        // TickOnline ends the match because the opponent did not answer.
        AwaitOpponent(HandshakeSeconds);
        break;
    case ENetworkSequence::Arranging:
        // The opponent arranges too, for up to the same time.
        AwaitOpponent(double(ArrangementSeconds) + HandshakeSeconds);
        Stage(S, "ReadyGhostArrangement");
        Stage(S, "NotifyLocalGhostColors");
        if (AWispenGameManager* Game = S->GetGameManager())
            Game->InputActive = true;
        // With autoplay the deadline is the present moment, so the next Tick that reaches it
        // already calls OnReadyStartGame.
        ArrangementEndsAt = Now() + (bAutoplay ? 0.0 : ArrangementSeconds);
        UQVNBlueprintFunctionLibrary::Display(FString::Printf(
            "Arrange your ghosts: Enter on two of them swaps them (%.0f s)", bAutoplay ? 0.0 : ArrangementSeconds));
        Tell(FMatchEvent::EKind::Phase).Phase = Phase;
        break;
    case ENetworkSequence::Game:
        // Left set, this deadline would make TickOnline end a running match.
        HandshakeEndsAt = -1; // the start is over
        Stage(S, "ReadyGhostMove");
        Stage(S, "CheckTurnChange", true);
        // Armed whichever side begins; PlayLocalTurn checks whose turn it is and returns if it is
        // the opponent's.
        if (bAutoplay)
            LocalTurnAt = Now() + AiThinkSeconds;
        if (const AWispenGameManager* Game = S->GetGameManager())
        {
            FMatchEvent& Begun = Tell(FMatchEvent::EKind::Phase);
            Begun.Phase = Phase;
            // For this phase bLocal says whether the local player makes the first move.
            Begun.bLocal = S->TurnPlayerNumber == Game->LocalPlayerId;
        }
        break;
    default: break;
    }
}

void AMatchDirector::StartMatch(AWispenStateManager* S)
{
    // From this stage on a disconnect counts as the opponent leaving, and TickOnline watches the
    // room instead of the meeting deadline. It also stops OnPlayerConnected from starting the
    // match twice, since that requires Waiting.
    if (bOnline)
        OnlineStage = EStage::Playing;
    else
        Stage(S, "InitNetworkBinding"); // online it follows the connect result
    Stage(S, "InitGameBinding");
    Stage(S, "OnFinishLoadGame");
    Stage(S, "NotifyLocalPlayerInfo"); // after loading, so that it carries the room's number
    Stage(S, "OnFinishCutScene");      // the default level has no cut scene
    AwaitOpponent(HandshakeSeconds);
}

// Does nothing offline, so callers need not ask which kind of match is running.
void AMatchDirector::AwaitOpponent(double Seconds)
{
    if (bOnline)
        HandshakeEndsAt = Now() + Seconds;
}

void AMatchDirector::ChooseItem(int32 ItemType)
{
    using BoardRules::ERefusal;
    AWispenStateManager* S = StateManager();
    AWispenGameManager* Game = S ? S->GetGameManager() : nullptr;
    AItemManager* Items = Game ? Game->GetItemManager() : nullptr;
    // An unknown item number or a missing item manager ends here without an event; only refusals
    // under the rules are told.
    if (!Items || !ItemCatalog::Find(ItemType))
        return;
    // Only on the local player's turn (its selection of a move running), one item at a time.
    const ERefusal Why = bGameOver                                        ? ERefusal::MatchOver
                         : Items->currentItemPtr                          ? ERefusal::ItemBeingAimed
                         : !Game->InputActive || Game->SelectionMode != 1 ? ERefusal::NotTheirTurn
                                                                          : ERefusal::None;
    // The first reason that applies is the one told: after the end of the match it is MatchOver,
    // even if an item is still being aimed.
    if (Why != ERefusal::None)
    {
        OnRefused(Why, BoardRules::FPosition{-1, -1}, ItemType); // no square
        return;
    }
    Game->setItem(static_cast<EItemType>(ItemType), false);
    // The current item is read again after setItem, since the check above was made while there was
    // none. It may still be null here, and then no keys are bound.
    auto* Item = Items->currentItemPtr ? Cast<AItemBase>(Items->currentItemPtr->_getUObject()) : nullptr;
    // Assigned even when null, so that CancelAiming cannot act on an item from an earlier choice.
    AimedItem = Item;
    if (Item && Item->InputComponent)
    {
        // Yes goes straight to the item, while No passes through CancelAiming so that putting the
        // item away can be told as an event.
        Item->InputComponent->BindAction("KeyYes", IE_Pressed, Item, &AItemBase::handle_yes);
        Item->InputComponent->BindAction("KeyNo", IE_Pressed, this, &AMatchDirector::CancelAiming);
    }
}

void AMatchDirector::CancelAiming()
{
    AItemBase* Item = AimedItem.Get();
    if (!Item)
        return;
    // Read before handle_no, because the item may no longer exist after that call.
    const int32 ItemType = Item->get_itemid();
    Item->handle_no();
    if (!AimedItem.Get()) // the cancel went ahead: the item is gone
        Tell(FMatchEvent::EKind::PutAway).Item = ItemType;
}

void AMatchDirector::OnItemUsed()
{
    AWispenStateManager* S = StateManager();
    // After an item the local player still has a move to make, so the ghost selection starts
    // again, unless the match has ended.
    if (AWispenGameManager* Game = S ? S->GetGameManager() : nullptr; Game && !bGameOver)
        Game->StartGhostSelectionFromBP();
}

void AMatchDirector::OnConnected(bool bSuccess)
{
    AWispenStateManager* S = StateManager();
    AWispenNetworkManager* Network = S ? S->GetNetworkManager() : nullptr;
    // Drops a result that comes late or twice, for example after the run was ended while
    // connecting.
    if (OnlineStage != EStage::Connecting)
        return;
    // Asked before the general failure below, which would otherwise report a server that answered
    // with a refusal as one that could not be reached.
    if (FString Refusal; !bSuccess && Network && Network->GetConnectRefusal(Refusal))
    {
        Fail(EMatchExit::ServerRefused, "The realtime server refused the connection: " + Refusal);
        return;
    }
    if (!bSuccess || !Network)
    {
        Fail(EMatchExit::NoServer, "Could not reach the realtime server");
        return;
    }
    // Bound before anything can arrive: the opponent's first commands may come with its arrival.
    Stage(S, "InitNetworkBinding");
    // Bound here and not in JoinRoom, because JoinRoom runs again after each back-off and would
    // add the binding again.
    Network->OnFoundWatingPlayer.AddDynamic(this, &AMatchDirector::OnFoundWaitingPlayer);
    // One deadline covers all attempts to meet someone; changing rooms does not extend it.
    MeetingEndsAt = Now() + MeetingSeconds;
    JoinRoom();
}

void AMatchDirector::JoinRoom()
{
    AWispenStateManager* S = StateManager();
    AWispenNetworkManager* Network = S ? S->GetNetworkManager() : nullptr;
    if (!Network)
        return;
    // The stage changes before the request, so that OnJoined accepts the answer however soon it
    // comes.
    OnlineStage = EStage::Joining;
    FPhotonEventResult Joined;
    Joined.BindDynamic(this, &AMatchDirector::OnJoined);
    Network->PhotonJoinRoom(Joined);
}

void AMatchDirector::OnJoined(bool bSuccess)
{
    if (OnlineStage != EStage::Joining)
        return;
    if (!bSuccess)
    {
        Fail(EMatchExit::NoRoom, "Could not join a room");
        return;
    }
    AWispenStateManager* S = StateManager();
    AWispenNetworkManager* Network = S ? S->GetNetworkManager() : nullptr;
    if (!Network)
        return;
    // Two players mean the other one was in the room first, so no connect event needs to be
    // awaited. Otherwise this player is the one who waits.
    if (Network->GetPlayerNum() >= 2)
    {
        StartMatch(S);
        return;
    }
    UQVNBlueprintFunctionLibrary::Display("Waiting for an opponent");
    // The stage is set before listening starts, since OnFoundWaitingPlayer acts only while
    // Waiting.
    OnlineStage = EStage::Waiting;
    Network->setListeningForWatingPlayerFlag(true);
}

// Another player waits alone in a room of their own: leave ours and join again after a random
// back-off, so that one of the two joins the other's room.
void AMatchDirector::OnFoundWaitingPlayer()
{
    AWispenStateManager* S = StateManager();
    AWispenNetworkManager* Network = S ? S->GetNetworkManager() : nullptr;
    // Our own room is among the waiting ones, so a count of 1 can be just ourselves; only from 2
    // on is there someone else to go to. If a second player has already come in, we stay.
    if (OnlineStage != EStage::Waiting || !Network || Network->GetPlayerNum() >= 2 ||
        Network->GetWaitingRoomCount() < 2)
        return;
    // Leaving this stage at once keeps a second report from asking to leave again, and it is the
    // stage OnLeftRoom expects.
    OnlineStage = EStage::Leaving;
    Network->setListeningForWatingPlayerFlag(false);
    UQVNBlueprintFunctionLibrary::Display("Another player is waiting: changing rooms");
    Network->PhotonLeaveRoom();
}

void AMatchDirector::OnLeftRoom()
{
    if (OnlineStage != EStage::Leaving)
        return;
    OnlineStage = EStage::BackingOff;
    // The join is not made here: TickOnline calls JoinRoom once this time has passed, and JoinRoom
    // moves the stage on, so it happens once for each back-off.
    RejoinAt = Now() + BackOffSeconds();
}

void AMatchDirector::OnPlayerConnected(int32)
{
    AWispenStateManager* S = StateManager();
    AWispenNetworkManager* Network = S ? S->GetNetworkManager() : nullptr;
    // The player number is ignored and the room's count decides, which lets TickOnline call this
    // with 0 when it notices the second player itself.
    if (OnlineStage == EStage::Waiting && Network && Network->GetPlayerNum() >= 2)
    {
        Network->setListeningForWatingPlayerFlag(false);
        StartMatch(S);
    }
}

void AMatchDirector::OnPlayerDisconnected(int32)
{
    if (OnlineStage != EStage::Playing || bGameOver)
        return; // after the end the opponent's leaving is expected
    Fail(EMatchExit::OpponentLeft, "Your opponent left: the match is over");
}

void AMatchDirector::OnOpponentCheated()
{
    // No stage is checked: Finish ignores the call if the run is already over.
    Fail(EMatchExit::OpponentCheated, "Your opponent sent a move the rules do not allow: the match is over");
}

void AMatchDirector::Fail(int32 Code, const FString& Reason)
{
    UQVNBlueprintFunctionLibrary::DisplayError(Reason);
    Finish(Code, Reason);
}

void AMatchDirector::Finish(int32 Code, const FString& Reason)
{
    // The first end wins. A later one, such as a lost connection after leaving, neither replaces
    // the exit code and reason nor quits the battle a second time.
    if (bRunOver)
        return;
    if (AWispenStateManager* S = StateManager(); S && bOnline)
        Stage(S, "QuitBattle");
    // In this stage the connection and room callbacks return at once, so an answer still on its
    // way cannot restart anything.
    OnlineStage = EStage::Over;
    // Clears the turn, arrangement, quit and handshake deadlines together, so none of them stays
    // armed after the end.
    AiTurnAt = LocalTurnAt = ArrangementEndsAt = QuitAt = HandshakeEndsAt = -1;
    bRunOver = true;
    ExitCode = Code;
    EndReason = Reason;
}

// Leaving by choice counts as Played, not as a failure. If the run has already ended, its first
// code and reason remain.
void AMatchDirector::EndRun() { Finish(EMatchExit::Played, "You left the match"); }

double AMatchDirector::MeetingSecondsLeft() const
{
    const bool bMeeting = OnlineStage == EStage::Joining || OnlineStage == EStage::Waiting ||
                          OnlineStage == EStage::Leaving || OnlineStage == EStage::BackingOff;
    // Gives -1 when no meeting is under way and never less than 0 during one: with the deadline at
    // 60 it is 15 at time 45 and 0 at time 61.
    return bMeeting && MeetingEndsAt >= 0 ? std::max(0.0, MeetingEndsAt - Now()) : -1.0;
}

void AMatchDirector::TickOnline()
{
    AWispenStateManager* S = StateManager();
    AWispenNetworkManager* Network = S ? S->GetNetworkManager() : nullptr;
    // While connecting, not being connected is normal, so that stage must be left out before the
    // connection test below.
    if (!Network || OnlineStage == EStage::Offline || OnlineStage == EStage::Connecting || OnlineStage == EStage::Over)
        return;
    const double T = Now();
    if (!Network->IsConnected())
    {
        Fail(EMatchExit::ConnectionLost, "Lost the connection to the realtime server");
        return;
    }
    // At most one of the three ends is taken per tick, with a lost room tested first. The return
    // keeps the meeting deadline, long past by then, from ending a match in play.
    if (OnlineStage == EStage::Playing)
    {
        if (!Network->IsInRoom())
            Fail(EMatchExit::ConnectionLost, "Lost the connection to the realtime server");
        else if (HandshakeEndsAt >= 0 && T >= HandshakeEndsAt)
            Fail(EMatchExit::OpponentLeft, "Your opponent did not answer");
        else if (QuitAt >= 0 && T >= QuitAt)
            Finish(EMatchExit::Played, bLocalWon ? "You win" : "You lose");
        return;
    }
    if (T >= MeetingEndsAt)
    {
        Fail(EMatchExit::NoRoom, FString::Printf("No opponent came within %.0f s", MeetingSeconds));
        return;
    }
    // Watches the count as well as the connect event, so the match starts even if the second
    // player is noticed here first.
    if (OnlineStage == EStage::Waiting && Network->GetPlayerNum() >= 2)
        OnPlayerConnected(0);
    else if (OnlineStage == EStage::BackingOff && T >= RejoinAt)
        JoinRoom();
}

void AMatchDirector::OnTurnChanged(bool bLocalTurn)
{
    if (bLocalTurn)
    {
        // Without autoplay nothing is timed on the local turn; the player's own input makes the
        // move.
        if (bAutoplay)
            LocalTurnAt = Now() + AiThinkSeconds;
    }
    else if (!bOnline)
        AiTurnAt = Now() + AiThinkSeconds; // online, the opponent's move arrives from the peer
}

void AMatchDirector::OnGameEnded(bool bWin)
{
    // Set first, because items, autoplay and the disconnect handler all ask this flag whether play
    // is over.
    bGameOver = true;
    bLocalWon = bWin;
    // Drops a turn already scheduled, so no move is attempted after the end.
    AiTurnAt = LocalTurnAt = -1;
    TellEnd(bWin);
    // What follows depends on the mode. Online, QuitAt lets TickOnline finish the run after
    // LingerSeconds; offline autoplay finishes at once; an offline player keeps the final board
    // until EndRun is called.
    UQVNBlueprintFunctionLibrary::Display(bWin ? "You win" : "You lose");
    // Online the match stays up a little, so that the opponent sees the end before we leave.
    if (bOnline)
        QuitAt = Now() + LingerSeconds;
    else if (bAutoplay)
        Finish(EMatchExit::Played, bWin ? "You win" : "You lose");
}

// Only queues the ghost with the time its animation ends. While the queue holds anything, Tick
// starts neither the AI's turn nor autoplay's.
void AMatchDirector::AnimateGhost(AGhostActor* Ghost) { PendingFinishes.Add({Ghost, Now() + AnimationSeconds}); }

void AMatchDirector::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (bRunOver)
        return;
    if (bOnline)
    {
        TickOnline();
        // TickOnline may just have ended the run, and then no turn or animation may go on.
        if (bRunOver)
            return;
    }
    if (bHeadset)
        AimHeadset();
    const double T = Now();
    TArray<FPendingFinish> Due;
    // Due entries are moved out of the list before any ghost is told, because finishing a movement
    // can lead to AnimateGhost adding a new entry while the list is being walked. At T = 10 an
    // entry for 9.9 is taken and one for 10.3 stays.
    std::erase_if(PendingFinishes, [&](const FPendingFinish& P) {
        if (P.At > T)
            return false;
        Due.Add(P);
        return true;
    });
    // A ghost that has gone in the meantime gives null and is skipped.
    for (const FPendingFinish& P : Due)
        if (AGhostActor* G = P.Ghost.Get())
            G->OnGhostMovementFinished(G);

    if (ArrangementEndsAt >= 0 && T >= ArrangementEndsAt)
    {
        // Cleared before the stage call, so that it fires once and a deadline set during the call
        // is not wiped out afterwards. The two turn deadlines below follow the same order.
        ArrangementEndsAt = -1;
        if (AWispenStateManager* S = StateManager())
            Stage(S, "OnReadyStartGame");
    }
    // The turn waits for running animations as well as for its time, since their end is reported
    // only by the loop above.
    if (AiTurnAt >= 0 && T >= AiTurnAt && PendingFinishes.Num() == 0)
    {
        AiTurnAt = -1;
        PlayAiTurn();
    }
    if (LocalTurnAt >= 0 && T >= LocalTurnAt && PendingFinishes.Num() == 0)
    {
        LocalTurnAt = -1;
        PlayLocalTurn();
    }
}

// The level's battle AI, as its Blueprint drives it: init once, then recept, think, select, act.
void AMatchDirector::PlayAiTurn()
{
    // The same name the default level uses when it adds the AI, so the two must stay equal.
    UClass* AiClass = UE::Reflection::FindClass(FName("BattleAITypeB"));
    AActor* Ai = AiClass ? UGameplayStatics::GetActorOfClass(this, AiClass) : nullptr;
    if (!Ai)
    {
        UQVNBlueprintFunctionLibrary::DisplayError("The level has no battle AI");
        return;
    }
    for (const char* Step : {"init", "recept", "think", "select", "act"})
        if (const ECallResult R = CallFunctionByName<void()>(Ai, FName(Step)); R != ECallResult::Ran)
        {
            Report(Step, R);
            return; // the later steps need this one
        }
}

// Autoplay's local side: a capture or a goal when there is one, else any legal step.
void AMatchDirector::PlayLocalTurn()
{
    AWispenStateManager* S = StateManager();
    AWispenGameManager* Game = S ? S->GetGameManager() : nullptr;
    ABoardManager* Board = Game ? Game->GetBoardManager() : nullptr;
    // A board can only have been found through S and Game, so this one test covers all three
    // pointers.
    if (!Board || bGameOver)
        return;
    // Only on this side's own turn, while its input is on: the peer's moves arrive on their own.
    if (S->TurnPlayerNumber != Game->LocalPlayerId || !Game->InputActive)
        return;
    const int32 Me = Game->LocalPlayerId;
    const bool bPlayer1 = Game->IsPlayer1Side;
    // Depends on the side played, so each side steers only for the goals that win for it.
    const int32 WinningGoal = BoardRules::WinningGoalType(bPlayer1);
    TArray<BoardRules::FPosition> Goals;
    for (const ACellActor* Cell : Board->Cells)
        if (const BoardRules::FSquare Square = SquareFacts(Cell); Square.bExists && Square.Type == WinningGoal)
            Goals.Add(Square.At);
    auto GoalDistance = [&Goals](BoardRules::FPosition At) {
        // The 1000 is a ceiling for a board without a winning goal: both distances are then 1000,
        // their difference is 0 and the goal has no influence on the score.
        int32 Best = 1000;
        for (const BoardRules::FPosition& G : Goals)
            Best = std::min(Best, BoardRules::Distance(G, At));
        return Best;
    };
    struct FMove
    {
        // From and To are square ids, the form MoveGhost takes, not positions in the Cells array.
        int32 From, To, Score;
    };
    TArray<FMove> Moves;
    for (ACellActor* Cell : Board->Cells)
    {
        const BoardRules::FSquare From = SquareFacts(Cell);
        if (!From.bGhost || From.GhostOwner != Me)
            continue;
        for (const BoardGeometry::FStep& D : BoardGeometry::Steps)
        {
            ACellActor* ToCell = Board->FindCell(From.At.Column + D.DColumn, From.At.Row + D.DRow);
            const BoardRules::FSquare To = SquareFacts(ToCell);
            // Must stay ahead of the lines below: a step may lead off the board, and ToCell is
            // dereferenced only after the rules have allowed the move.
            if (BoardRules::MoveRefusal(From, To, Me, bPlayer1) != BoardRules::ERefusal::None)
                continue;
            // Blue ghosts head for the opponent's goals.
            const int32 Closer = BoardRules::IsRed(From.GhostColor) ? 0 : GoalDistance(From.At) - GoalDistance(To.At);
            // The weights set the order: a winning goal 100, a ghost on the target 10, each step
            // nearer 3, plus a random 0 to 4 for variety. A blue ghost that goes from distance 4
            // to 3 and takes a ghost scores 10 + 3 + 0 to 4, so 13 to 17. A plain step nearer
            // scores 3 to 7 and may lose to a sideways step at 4.
            const int32 Score =
                (To.Type == WinningGoal ? 100 : 0) + (To.bGhost ? 10 : 0) + 3 * Closer + std::rand() % 5;
            Moves.Add({Cell->SquareActor->SquareId, ToCell->SquareActor->SquareId, Score});
        }
    }
    if (Moves.Num() == 0)
        return;
    // Moves is not empty here, so the first element exists. The strict comparison keeps the
    // earlier of two equal scores, and Best stays valid because nothing is added to Moves any
    // more.
    const FMove* Best = &Moves[0];
    for (const FMove& M : Moves)
        if (M.Score > Best->Score)
            Best = &M;
    if (!Game->MoveGhost(Best->From, Best->To, false))
        UQVNBlueprintFunctionLibrary::DisplayError(
            FString::Printf("Autoplay's move from square %d to %d was refused", Best->From, Best->To));
}

// The simulated headset looks at the cursor square from above the board's centre.
void AMatchDirector::AimHeadset()
{
    // The cast gives null for no device or one of another kind, and then nothing is aimed.
    const auto Device = std::dynamic_pointer_cast<FSimulatedHeadMountedDisplay>(FHeadMountedDisplay::GetDevice());
    AWispenStateManager* S = StateManager();
    AWispenGameManager* Game = S ? S->GetGameManager() : nullptr;
    ABoardManager* Board = Game ? Game->GetBoardManager() : nullptr;
    if (!Device || !Board || Board->Cells.Num() == 0)
        return;
    FVector Centre;
    int32 Squares = 0;
    for (ACellActor* Cell : Board->Cells)
        if (Cell && Cell->SquareActor)
        {
            // The gaze line stops on a square.
            Cell->SquareActor->bBlocksTraces = true;
            // Half the margin to each side: with a margin of 100 a square reaches 50 units from
            // its centre along both board axes.
            Cell->SquareActor->CollisionExtent = FVector(Board->SquareMargin / 2, Board->SquareMargin / 2, 1.f);
            Centre = Centre + Cell->SquareActor->GetActorLocation();
            ++Squares;
        }
    const ACellActor* Cursor = Game->CursorCell;
    // The squares are prepared above even without a cursor. This test also keeps the division
    // below from dividing by zero.
    if (Squares == 0 || !Cursor || !Cursor->SquareActor)
        return;
    // The sum of all square positions becomes their average, which is the middle of the board.
    Centre = Centre * (1.f / float(Squares));
    const FVector Head = Centre + FVector(0, 0, 600.f);
    const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(this, 0);
    // Without a camera the origin and the identity rotation are used, so the pose is then simply
    // the one in the world.
    const FVector CameraLocation = Camera ? Camera->GetCameraLocation() : FVector();
    const FQuat CameraRotation = Camera ? Camera->GetCameraRotation().Quaternion() : FQuat::Identity();
    Device->Position = Head - CameraLocation;
    // FindBetweenVectors gives the turn in the world from straight ahead, (1, 0, 0), to the cursor
    // square. Multiplying by the inverse camera rotation expresses it relative to the camera, so
    // that camera and headset together look at the square.
    Device->Orientation = CameraRotation.Inverse() *
                          FQuat::FindBetweenVectors(FVector(1, 0, 0), Cursor->SquareActor->GetActorLocation() - Head);
}

const ASquareActor* AMatchDirector::SquareNear(const FVector& Location) const
{
    AWispenStateManager* S = StateManager();
    AWispenGameManager* Game = S ? S->GetGameManager() : nullptr;
    ABoardManager* Board = Game ? Game->GetBoardManager() : nullptr;
    if (!Board)
        return nullptr;
    // Half a square plus one unit of tolerance: a margin of 100 gives 51, so a square centred at X
    // = 200 takes points from 149 to 251. In the narrow strip where two squares overlap, the first
    // cell in the board's order is returned.
    const float Reach = Board->SquareMargin / 2 + 1.f;
    for (const ACellActor* Cell : Board->Cells)
        if (Cell && Cell->SquareActor)
        {
            const FVector D = Cell->SquareActor->GetActorLocation() - Location;
            // Height is left out, so a ghost's position above its square still finds that square.
            if (std::fabs(D.X) <= Reach && std::fabs(D.Y) <= Reach)
                return Cell->SquareActor;
        }
    return nullptr;
}

void AMatchDirector::OnOpponentSample(const FHmdData& Data)
{
    // Counts every sample received, including those with no square under the gaze.
    ++ReceivedSamples;
    const ASquareActor* Square = Data.lookAtPosition == FVector() ? nullptr // no square under the gaze
                                                                  : SquareNear(Data.lookAtPosition);
    // The gaze is replaced by each sample, and -1 clears it when the opponent looks at no square;
    // Render likewise draws no gaze for a negative id.
    OpponentGazeSquareId = Square ? Square->SquareId : -1;
}

namespace
{
FMatchEvent::FSquare Where(const ASquareActor* Square)
{
    // Without a square the event keeps its default position, so callers may pass on a failed
    // lookup.
    return Square ? FMatchEvent::FSquare{Square->Column, Square->Row} : FMatchEvent::FSquare{};
}
FMatchEvent::FSquare WhereGhost(const ABoardManager* Board, const AGhostActor* Ghost)
{
    // The cell is looked up by the ghost's id at the moment of the call, so it tells where the
    // ghost stands on the board now.
    const ACellActor* Cell = Board && Ghost ? Board->FindCellOfGhost(Ghost->GhostId) : nullptr;
    return Where(Cell ? Cell->SquareActor : nullptr);
}
} // namespace

// A ghost taken by a move: its OnDie comes just before the mover's OnMove.
void AMatchDirector::OnGhostTaken(const AGhostActor* Ghost)
{
    // Limited to play, so that a ghost removed in another phase cannot leave its colour behind for
    // the first real move.
    if (const AWispenStateManager* S = StateManager();
        Ghost && S && S->CurrentNetworkSequence == ENetworkSequence::Game)
        TakenColour = Ghost->Color;
}

// Moves during play; the arrangement's exchanges are not told.
void AMatchDirector::OnGhostMoved(bool bIsMine, const FVector& Start, const FVector& End, bool bAttack)
{
    const AWispenStateManager* S = StateManager();
    if (!S || S->CurrentNetworkSequence != ENetworkSequence::Game)
        return;
    FMatchEvent& Move = Tell(FMatchEvent::EKind::Move);
    Move.bLocal = bIsMine;
    // The event carries world positions, which SquareNear turns back into squares; a point near no
    // square leaves the default position.
    Move.From = Where(SquareNear(Start));
    Move.To = Where(SquareNear(End));
    // The stored colour counts only for an attack; any other move is told with -1, nothing taken.
    Move.TakenColour = bAttack ? TakenColour : -1;
    // Cleared after each told move, so the next one cannot inherit this capture.
    TakenColour = -1;
}

void AMatchDirector::OnAttackBlocked(const AGhostActor* Attacker, const AGhostActor* Target)
{
    AWispenStateManager* S = StateManager();
    AWispenGameManager* Game = S ? S->GetGameManager() : nullptr;
    const ABoardManager* Board = Game ? Game->GetBoardManager() : nullptr;
    if (!Attacker || !Game)
        return;
    const APlayerBattleState* Me = Game->getBattleState(true);
    FMatchEvent& Blocked = Tell(FMatchEvent::EKind::Blocked);
    // The attacker is compared with the local player's battle state; if there is none, the block
    // is told as the opponent's.
    Blocked.bLocal = Me && Attacker->OwnerPlayerId == Me->PlayerId;
    // Both squares come from the board, not from movement positions as in OnGhostMoved, because
    // this event brings only the two ghosts.
    Blocked.From = WhereGhost(Board, Attacker);
    Blocked.To = WhereGhost(Board, Target);
}

void AMatchDirector::OnReach(bool bLocalReach, bool bOpponentReach)
{
    AWispenStateManager* S = StateManager();
    AWispenGameManager* Game = S ? S->GetGameManager() : nullptr;
    if (!Game)
        return;
    // Tells one event for each side that has a battle state, the local one first, even when
    // neither has a reach: bReach then says false, which lets a reader of the events notice that a
    // reach has ended.
    for (const bool bLocal : {true, false})
        if (const APlayerBattleState* Player = Game->getBattleState(bLocal))
        {
            FMatchEvent& Reach = Tell(FMatchEvent::EKind::Reach);
            Reach.bLocal = bLocal;
            Reach.bReach = bLocal ? bLocalReach : bOpponentReach;
            Reach.Reach = Player->ReachReason;
        }
}

// Why the winner won, as the rules tell it.
void AMatchDirector::TellEnd(bool bWin)
{
    AWispenStateManager* S = StateManager();
    AWispenGameManager* Game = S ? S->GetGameManager() : nullptr;
    if (!Game)
        return;
    const ACellActor* Goal = nullptr;
    FMatchEvent& End = Tell(FMatchEvent::EKind::End);
    End.bLocal = bWin;
    // WhyWins returns the reason and can set Goal through the pointer. If it leaves Goal null, the
    // event's target square stays at its default.
    End.Win = Game->WhyWins(bWin, &Goal);
    End.To = Where(Goal ? Goal->SquareActor : nullptr);
}
