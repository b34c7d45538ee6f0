/*
 * Moves a match through its phases by means of a queue of phase and due time. BeginPlay queues the
 * first phase, Tick takes at most one due entry per frame, and EventExecuteNetworkSequenceAction
 * carries it out. Online, a new phase is requested through the network manager; offline it goes
 * straight into the queue. The same class keeps both players' records and measures how long the
 * opponent has kept this machine waiting.
 */
#include "WispenStateManager.h"
#include "BoardRules.h"
#include "ClassBuilder.h"
#include "NetworkListener.h"
#include "QVNBlueprintFunctionLibrary.h"
#include "SelvarActorUtil.h"
#include "WispenGameManager.h"
#include "WispenNetworkManager.h"
#include <algorithm>
#include <atomic>

// Static, so both flags are shared by all instances and survive the destruction of this actor.
bool AWispenStateManager::Initialized = false;
bool AWispenStateManager::IsCutscenePlayedOnce = false;

IMPLEMENT_CLASS(AWispenStateManager);
void AWispenStateManager::Register(TClassBuilder<AWispenStateManager>& B)
{
    constexpr EFunctionFlags Protected = FUNC_BlueprintCallable | FUNC_Protected;
    B.Property<&AWispenStateManager::CurrentNetworkSequence>("CurrentNetworkSequence", CPF_BlueprintReadWrite)
        .Property<&AWispenStateManager::IsPlayedCutScene>("IsPlayedCutScene", CPF_BlueprintReadWrite)
        .Property<&AWispenStateManager::ARRANGEMENT_TIME>("ARRANGEMENT_TIME", CPF_BlueprintReadOnly)
        .Function<&AWispenStateManager::ConsumeNetworkSequence>("ConsumeNetworkSequence", {}, Protected)
        .Function<&AWispenStateManager::EnqueueNetworkSequence>("EnqueueNetworkSequence",
                                                                {"seq", "dateTime2beExecuted"}, Protected)
        .Function<&AWispenStateManager::ReqNetworkSequenceRPC>("ReqNetworkSequenceRPC", {"sequence", "specifiedTime"},
                                                               Protected)
        .Function<&AWispenStateManager::SetPlayerInfo>("SetPlayerInfo", {"playerName", "playerType", "isLocal"})
        .Function<&AWispenStateManager::GetPlayerType>("GetPlayerType", {"isLocal"})
        .Function<&AWispenStateManager::GetInitialized>("GetInitialized")
        .Function<&AWispenStateManager::SetInitialized>("SetInitialized")
        .Function<&AWispenStateManager::GetIsCutscenePlayedOnce>("GetIsCutscenePlayedOnce")
        .Function<&AWispenStateManager::SetIsCutscenePlayedOnce>("SetIsCutscenePlayedOnce", {"isPlayed"})
        .Function<&AWispenStateManager::IsMasterClient>("IsMasterClient")
        .Function<&AWispenStateManager::OnFinishPlayMove>("OnFinishPlayMove", {"ghost"})
        .Function<&AWispenStateManager::OnFinishPlayArrangement>("OnFinishPlayArrangement", {"ghost"}, FUNC_Protected)
        .Function<&AWispenStateManager::CheckTurnChange>("CheckTurnChange", {"isFirstTurn"}, Protected)
        .Function<&AWispenStateManager::InitGameBinding>("InitGameBinding", {}, Protected)
        .Function<&AWispenStateManager::InitNetworkBinding>("InitNetworkBinding", {}, Protected)
        .Function<&AWispenStateManager::NotifyLocalPlayerInfo>("NotifyLocalPlayerInfo", {}, Protected)
        .Function<&AWispenStateManager::NotifyLocalGhostColors>("NotifyLocalGhostColors", {}, Protected)
        .Function<&AWispenStateManager::OnFinishLoadGame>("OnFinishLoadGame", {}, Protected)
        .Function<&AWispenStateManager::OnFinishCutScene>("OnFinishCutScene", {}, Protected)
        .Function<&AWispenStateManager::OnFinishSummons>("OnFinishSummons", {}, Protected)
        .Function<&AWispenStateManager::OnReadyStartGame>("OnReadyStartGame", {}, Protected)
        .Function<&AWispenStateManager::ReadyGhostArrangement>("ReadyGhostArrangement", {}, Protected)
        .Function<&AWispenStateManager::ReadyGhostMove>("ReadyGhostMove", {}, Protected)
        .Function<&AWispenStateManager::QuitBattle>("QuitBattle", {}, Protected)
        .Function<&AWispenStateManager::SummonsPlayer>("SummonsPlayer", {"characterType"}, Protected)
        .Function<&AWispenStateManager::SummonsEnemy>("SummonsEnemy", {"characterType"}, Protected)
        .Event<&AWispenStateManager::EventExecuteNetworkSequenceAction>("EventExecuteNetworkSequenceAction",
                                                                        {"nextSequence"}, FUNC_Protected)
        .Event<&AWispenStateManager::HmdDataReceivedEvent>("HmdDataReceivedEvent", {"hmdData"}, FUNC_Protected)
        .Event<&AWispenStateManager::EventOnPlayerConnected>("EventOnPlayerConnected", {"playerNr"}, FUNC_Protected)
        .Event<&AWispenStateManager::EventOnPlayerDisconnected>("EventOnPlayerDisconnected", {"playerNr"},
                                                                FUNC_Protected)
        .Event<&AWispenStateManager::EventOnOpponentCheated>("EventOnOpponentCheated", {}, FUNC_Protected)
        .Event<&AWispenStateManager::ExecuteChangeTurnEvent>(
            "ExecuteChangeTurnEvent", {"isMasterClient", "isActive", "isPlayer1Reach", "isPlayer2Reach"},
            FUNC_Protected)
        .Event<&AWispenStateManager::ExecuteEndGameEvent>("ExecuteEndGameEvent", {"isWin"},
                                                          FUNC_Protected | FUNC_BlueprintCallable);
}

AWispenStateManager::AWispenStateManager()
{
    // The queue begins with a dummy node, so AppendSequence always has a node to link from. The
    // first real entry is QueueHead->Next, never QueueHead itself.
    QueueHead = QueueTail = new FSequenceNode;
    PrimaryActorTick.bCanEverTick = true;
}

AWispenStateManager::~AWispenStateManager()
{
    // Frees the dummy as well as entries that never came due.
    while (QueueHead)
    {
        FSequenceNode* Next = QueueHead->Next;
        delete QueueHead;
        QueueHead = Next;
    }
}

void AWispenStateManager::BeginPlay()
{
    Super::BeginPlay();
    LocalPlayerInfo = std::make_unique<FPlayerInfo>();
    RemotePlayerInfo = std::make_unique<FPlayerInfo>();
    // Due at once, so the first Tick can run it. The player records are created before that, as
    // phase handlers read them.
    AppendSequence(ENetworkSequence::Initial, FDateTime::UtcNow());
}

void AWispenStateManager::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    ConsumeNetworkSequence();
    ReleaseHeldCommands();
    // WaitingOnOpponentSince marks the start of an unbroken wait. One tick without waiting resets
    // it to -1, and the next wait counts from zero.
    if (!IsWaitingOnOpponent())
        WaitingOnOpponentSince = -1;
    else if (WaitingOnOpponentSince < 0)
        WaitingOnOpponentSince = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
}

// The start's handshakes: this machine's part of the stage is done and the next phase has not come
// (a queued phase means the opponent did its part). Whatever the stage, an unanswered request or
// a stream of headset samples is waited on too.
bool AWispenStateManager::IsWaitingOnOpponent()
{
    AWispenNetworkManager* Network = GetNetworkManager();
    if (!Network || Network->OfflineMode || bOpponentCheated || !Network->GetRemotePlayer())
        return false;
    // Tested before the queue and the stage, because these two reasons hold even when a phase is
    // already queued.
    if (Network->GetUnansweredRequests() > 0 || bOpponentSendsSamples)
        return true;
    if (!IsQueueEmpty())
        return false;
    switch (CurrentNetworkSequence)
    {
    case ENetworkSequence::Initial:
    case ENetworkSequence::Loading: return IsLocalCutSceneFinished;
    case ENetworkSequence::Summons: return true;
    case ENetworkSequence::Arranging:
    case ENetworkSequence::ReadyStartGame: return IsLocalReadyToStart;
    case ENetworkSequence::Game: return false;
    }
    return false;
}

double AWispenStateManager::GetSecondsWaitingOnOpponent()
{
    AWispenNetworkManager* Network = GetNetworkManager();
    const double Heard = Network ? Network->GetSecondsSinceOpponentHeard() : -1.0;
    if (WaitingOnOpponentSince < 0 || Heard < 0 || !IsWaitingOnOpponent())
        return -1.0;
    const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    // The shorter span wins, so an opponent who is slow but still sending does not look lost:
    // waiting for 12 s but heard 4 s ago gives 4. The wait is tested again above because it may
    // have ended since the last Tick.
    return std::min(Now - WaitingOnOpponentSince, Heard);
}

void AWispenStateManager::AppendSequence(ENetworkSequence Sequence, const FDateTime& ExecuteAt)
{
    auto* Node = new FSequenceNode{nullptr, {Sequence, ExecuteAt}};
    FSequenceNode* Previous = QueueTail;
    // The tail moves without a lock, so only one thread may append at a time.
    QueueTail = Node;
    // The node is complete before it is linked. The fence keeps that order, so a reader that sees
    // Next also sees the entry's contents.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    Previous->Next = Node;
}

void AWispenStateManager::EnqueueNetworkSequence(const ENetworkSequence seq, const FDateTime dateTime2beExecuted)
{
    AppendSequence(seq, dateTime2beExecuted);
}

void AWispenStateManager::ConsumeNetworkSequence()
{
    if (IsQueueEmpty())
        return;
    FSequenceNode* First = QueueHead->Next;
    // Only the front entry is examined. If it is due at 10:00:05 and the one behind at 10:00:03,
    // both wait until 10:00:05: order of arrival beats due time.
    if (First->Value.ExecuteAt > FDateTime::UtcNow())
        return;
    const ENetworkSequence Sequence = First->Value.Sequence;
    // The consumed node becomes the new dummy. Its value is copied out and blanked, and the old
    // dummy is deleted.
    First->Value = FNetworkSequence{ENetworkSequence::Initial, FDateTime(0)};
    delete QueueHead;
    QueueHead = First;
    // Called last, when the queue is consistent again, so the handler may append the next phase
    // itself.
    EventExecuteNetworkSequenceAction(Sequence);
}

// The time is compared with UtcNow when the entry is consumed, so it has to be in UTC. Online
// nothing is queued here; the phase leaves as a request only.
void AWispenStateManager::ReqNetworkSequenceRPC(ENetworkSequence sequence, FDateTime specifiedTime)
{
    AWispenNetworkManager* Network = GetNetworkManager();
    if (!Network)
        return;
    if (Network->OfflineMode)
        AppendSequence(sequence, specifiedTime);
    else
        Network->SendSequenceUpdateRequest(sequence, specifiedTime);
}

// Without records (before play or after the battle has ended) these calls change nothing.
void AWispenStateManager::SetPlayerInfo(const FString playerName, const EPlayerType playerType, bool isLocal)
{
    FPlayerInfo* Info = isLocal ? LocalPlayerInfo.get() : RemotePlayerInfo.get();
    if (!Info)
        return;
    // Provisional numbers. OnFinishLoadGame replaces them with those of the room, which need not
    // be 1 and 2.
    Info->PlayerNumber = isLocal ? 1 : 2;
    Info->Name = playerName;
    Info->PlayerType = playerType;
}

EPlayerType AWispenStateManager::GetPlayerType(bool isLocal)
{
    const FPlayerInfo* Info = isLocal ? LocalPlayerInfo.get() : RemotePlayerInfo.get();
    // Without a record a valid type is still returned, so the answer does not prove that the
    // player is known.
    return Info ? Info->PlayerType : EPlayerType::CT_Mireyo;
}

bool AWispenStateManager::GetInitialized() { return Initialized; }
void AWispenStateManager::SetInitialized() { Initialized = true; }
bool AWispenStateManager::GetIsCutscenePlayedOnce() { return IsCutscenePlayedOnce; }
void AWispenStateManager::SetIsCutscenePlayedOnce(bool isPlayed) { IsCutscenePlayedOnce = isPlayed; }

bool AWispenStateManager::LocalIsPlayer1() { return BoardRules::IsPlayer1Seat(IsOffline(), IsMasterClient()); }

// The result may be null; callers in this class test it before use.
AWispenGameManager* AWispenStateManager::GetGameManager() { return CachedActorOfClass(GameManagerRef); }

AWispenNetworkManager* AWispenStateManager::GetNetworkManager() { return CachedActorOfClass(NetworkManagerRef); }
