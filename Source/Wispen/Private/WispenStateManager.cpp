#include "WispenStateManager.h"
#include "BoardManager.h"
#include "Battle/Item/ItemManager.h"
#include "ClassBuilder.h"
#include "NetworkCommands.h"
#include "NetworkListener.h"
#include "QVNBlueprintFunctionLibrary.h"
#include "SelvarActorUtil.h"
#include "WispenGameManager.h"
#include "WispenNetworkManager.h"
#include <atomic>

bool AWispenStateManager::Initialized = false;
bool AWispenStateManager::IsCutscenePlayedOnce = false;

IMPLEMENT_CLASS(AWispenStateManager);
void AWispenStateManager::Register(TClassBuilder<AWispenStateManager>& B)
{
    constexpr uint32 Protected = FUNC_BlueprintCallable | FUNC_Protected;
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
        .Event<&AWispenStateManager::ExecuteChangeTurnEvent>(
            "ExecuteChangeTurnEvent", {"isMasterClient", "isActive", "isPlayer1Reach", "isPlayer2Reach"},
            FUNC_Protected)
        .Event<&AWispenStateManager::ExecuteEndGameEvent>("ExecuteEndGameEvent", {"isWin"},
                                                          FUNC_Protected | FUNC_BlueprintCallable);
}

AWispenStateManager::AWispenStateManager()
{
    QueueHead = QueueTail = new FSequenceNode;
    PrimaryActorTick.bCanEverTick = true;
}

AWispenStateManager::~AWispenStateManager()
{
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
    AppendSequence(ENetworkSequence::Initial, FDateTime::UtcNow());
}

void AWispenStateManager::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    ConsumeNetworkSequence();
}

void AWispenStateManager::AppendSequence(ENetworkSequence Sequence, const FDateTime& ExecuteAt)
{
    auto* Node = new FSequenceNode{nullptr, {Sequence, ExecuteAt}};
    FSequenceNode* Previous = QueueTail;
    QueueTail = Node;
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
    if (First->Value.ExecuteAt > FDateTime::UtcNow())
        return;
    const ENetworkSequence Sequence = First->Value.Sequence;
    First->Value = FNetworkSequence{ENetworkSequence::Initial, FDateTime(0)};
    delete QueueHead;
    QueueHead = First;
    EventExecuteNetworkSequenceAction(Sequence);
}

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
    Info->PlayerNumber = isLocal ? 1 : 2;
    Info->Name = playerName;
    Info->PlayerType = playerType;
}

EPlayerType AWispenStateManager::GetPlayerType(bool isLocal)
{
    const FPlayerInfo* Info = isLocal ? LocalPlayerInfo.get() : RemotePlayerInfo.get();
    return Info ? Info->PlayerType : EPlayerType::CT_Mireyo;
}

bool AWispenStateManager::GetInitialized() { return Initialized; }
void AWispenStateManager::SetInitialized() { Initialized = true; }
bool AWispenStateManager::GetIsCutscenePlayedOnce() { return IsCutscenePlayedOnce; }
void AWispenStateManager::SetIsCutscenePlayedOnce(bool isPlayed) { IsCutscenePlayedOnce = isPlayed; }

AWispenGameManager* AWispenStateManager::GetGameManager()
{
    if (!GameManagerRef)
        GameManagerRef = FindActorOfClass<AWispenGameManager>(ASelvarActorUtil::Instance);
    return GameManagerRef;
}

AWispenNetworkManager* AWispenStateManager::GetNetworkManager()
{
    if (!NetworkManagerRef)
        NetworkManagerRef = FindActorOfClass<AWispenNetworkManager>(ASelvarActorUtil::Instance);
    return NetworkManagerRef;
}

// ---- Match flow ----

namespace
{
constexpr FTimespan PhaseLeadTime(20'000'000); // 2 seconds
}

bool AWispenStateManager::IsOffline()
{
    AWispenNetworkManager* Network = GetNetworkManager();
    return Network && Network->OfflineMode;
}

bool AWispenStateManager::IsMasterClient()
{
    AWispenNetworkManager* Network = GetNetworkManager();
    return Network && Network->IsMasterClient();
}

bool AWispenStateManager::GetPlayerNumbers(int32& Local, int32& Remote, const char* Caller)
{
    if (IsOffline())
    {
        Local = 1;
        Remote = 2;
        return true;
    }
    AWispenNetworkManager* Network = GetNetworkManager();
    if (Network && Network->GetLocalPlayerNumber(Local) && Network->GetRemotePlayerNumber(Remote))
        return true;
    UQVNBlueprintFunctionLibrary::DisplayError(FString(Caller) + ": the room has no local or remote player");
    return false;
}

void AWispenStateManager::InitGameBinding()
{
    AWispenGameManager* Game = GetGameManager();
    if (!Game)
        return;
    Game->OnLocalExchange = [this](int32 A, int32 B) {
        if (AWispenNetworkManager* N = GetNetworkManager())
            N->SendExchangeRequest(A, B);
    };
    Game->OnLocalSelectGhost = [this](int32 Id) {
        if (AWispenNetworkManager* N = GetNetworkManager())
            N->SendSelectGhostRequest(Id);
    };
    Game->OnLocalDeselectGhost = [this](int32 Id) {
        if (AWispenNetworkManager* N = GetNetworkManager())
            N->SendDeselectGhostRequest(Id);
    };
    Game->OnLocalMove = [this, Game](int32 From, int32 To) {
        if (AWispenNetworkManager* N = GetNetworkManager())
            N->SendMoveRequest(From, To);
        if (ABoardManager* Board = Game->GetBoardManager())
            Board->SetAllHighlights(ESquareHighlightType::SH_None);
        Game->InputActive = false;
    };
    Game->OnLocalUseItem = [this](int32 ItemId, int32 Target, int32 P1, int32 P2) {
        if (AWispenNetworkManager* N = GetNetworkManager())
            N->SendItemRequest(ItemId, Target, P1, P2);
    };
}

// The listener exists only once a realtime connection is made; without one nothing is bound.
void AWispenStateManager::InitNetworkBinding()
{
    AWispenNetworkManager* Network = GetNetworkManager();
    NetworkListener* Listener = Network ? Network->GetListener() : nullptr;
    if (!Listener)
        return;
    Listener->customEventCallback = [this](int32 Nr, uint8 Code, const ExitGames::Common::Object& Content) {
        OnCustomEvent(Nr, Code, Content);
    };
    Listener->playerJoinedCallback = [this](int32 Nr) { EventOnPlayerConnected(Nr); };
    Listener->playerLeftCallback = [this](int32 Nr) { EventOnPlayerDisconnected(Nr); };
}

void AWispenStateManager::NotifyLocalPlayerInfo()
{
    AWispenNetworkManager* Network = GetNetworkManager();
    if (Network && LocalPlayerInfo)
        Network->SendPlayerInfo(*LocalPlayerInfo);
}

void AWispenStateManager::NotifyLocalGhostColors()
{
    AWispenNetworkManager* Network = GetNetworkManager();
    AWispenGameManager* Game = GetGameManager();
    ABoardManager* Board = Game ? Game->GetBoardManager() : nullptr;
    if (Network && Board && LocalPlayerInfo)
        Network->SendArrangement(Board->GetGhostsOfPlayer(LocalPlayerInfo->PlayerNumber));
}

void AWispenStateManager::OnFinishLoadGame()
{
    AWispenGameManager* Game = GetGameManager();
    if (!Game || !LocalPlayerInfo || !RemotePlayerInfo)
        return;
    Game->InputActive = false;
    int32 Local = 0, Remote = 0;
    if (!GetPlayerNumbers(Local, Remote, "OnFinishLoadGame"))
        return;
    LocalPlayerInfo->PlayerNumber = Local;
    RemotePlayerInfo->PlayerNumber = Remote;
    if (IsOffline() || IsMasterClient())
        Game->InitBattle(*LocalPlayerInfo, *RemotePlayerInfo, true);
    else
        Game->InitBattle(*RemotePlayerInfo, *LocalPlayerInfo, false);
}

void AWispenStateManager::AdvancePhase(ENetworkSequence Next)
{
    if (IsOffline())
        AppendSequence(Next, FDateTime::UtcNow());
    else if (IsMasterClient())
        if (AWispenNetworkManager* Network = GetNetworkManager())
            Network->SendSequenceUpdateRequest(Next, FDateTime::UtcNow() + PhaseLeadTime);
}

void AWispenStateManager::LocalHandshake(bool& LocalFlag, bool& RemoteFlag,
                                         void (AWispenNetworkManager::*ClientRequest)(), ENetworkSequence Next)
{
    LocalFlag = true;
    if (IsOffline())
    {
        RemoteFlag = true;
        AdvancePhase(Next);
        return;
    }
    if (!IsMasterClient())
    {
        if (AWispenNetworkManager* Network = GetNetworkManager())
            (Network->*ClientRequest)();
        return;
    }
    if (RemoteFlag)
        AdvancePhase(Next);
}

void AWispenStateManager::RemoteHandshake(bool& LocalFlag, bool& RemoteFlag, ENetworkSequence Next)
{
    if (IsOffline() || !IsMasterClient())
        return;
    RemoteFlag = true;
    if (LocalFlag)
        AdvancePhase(Next);
}

void AWispenStateManager::OnFinishCutScene()
{
    LocalHandshake(IsLocalCutSceneFinished, IsRemoteCutSceneFinished, &AWispenNetworkManager::SendFinishCutsceneRequest,
                   ENetworkSequence::Summons);
}

void AWispenStateManager::OnRemoteFinishCutScene()
{
    RemoteHandshake(IsLocalCutSceneFinished, IsRemoteCutSceneFinished, ENetworkSequence::Summons);
}

void AWispenStateManager::OnReadyStartGame()
{
    LocalHandshake(IsLocalReadyToStart, IsRemoteReadyToStart, &AWispenNetworkManager::SendReadyGameStartRequest,
                   ENetworkSequence::Game);
}

void AWispenStateManager::OnRemoteReadyGameStart()
{
    RemoteHandshake(IsLocalReadyToStart, IsRemoteReadyToStart, ENetworkSequence::Game);
}

void AWispenStateManager::SummonsPlayer(ECharacterType characterType)
{
    if (AWispenGameManager* Game = GetGameManager())
    {
        if (IsOffline() || IsMasterClient())
            Game->SummonPlayer1Ghosts(characterType);
        else
            Game->SummonPlayer2Ghosts(characterType);
    }
}

void AWispenStateManager::SummonsEnemy(ECharacterType characterType)
{
    if (AWispenGameManager* Game = GetGameManager())
    {
        if (IsOffline() || IsMasterClient())
            Game->SummonPlayer2Ghosts(characterType);
        else
            Game->SummonPlayer1Ghosts(characterType);
    }
}

void AWispenStateManager::OnFinishSummons()
{
    if (AWispenGameManager* Game = GetGameManager())
        Game->LocalPlayerId = 0;
    AdvancePhase(ENetworkSequence::Arranging);
}

void AWispenStateManager::ReadyGhostArrangement()
{
    AWispenGameManager* Game = GetGameManager();
    if (!Game || !LocalPlayerInfo)
        return;
    Game->LocalPlayerId = LocalPlayerInfo->PlayerNumber;
    Game->DelegateOnGhostMovementFinished.RemoveAll(this);
    Game->DelegateOnGhostMovementFinished.AddDynamic(this, &AWispenStateManager::OnFinishPlayArrangement);
    Game->StartGhostSelection(0);
    Game->StartPositioning();
}

void AWispenStateManager::OnFinishPlayArrangement(AGhostActor* ghost)
{
    AWispenGameManager* Game = GetGameManager();
    if (!Game || !ghost || !LocalPlayerInfo || ghost->OwnerPlayerId != LocalPlayerInfo->PlayerNumber)
        return;
    Game->StartGhostSelection(0);
    Game->InputActive = true;
}

void AWispenStateManager::ReadyGhostMove()
{
    AWispenGameManager* Game = GetGameManager();
    if (!Game)
        return;
    int32 Local = 0, Remote = 0;
    if (!GetPlayerNumbers(Local, Remote, "ReadyGhostMove"))
        return;
    Game->LocalPlayerId = Local;
    Game->NotifyGameStart();
    Game->DelegateOnGhostMovementFinished.RemoveAll(this);
    Game->DelegateOnGhostMovementFinished.AddDynamic(this, &AWispenStateManager::OnFinishPlayMove);
    if (ABoardManager* Board = Game->GetBoardManager())
    {
        Board->DeselectAllGhosts();
        Board->SetAllHighlights(ESquareHighlightType::SH_None);
    }
}

void AWispenStateManager::CheckTurnChange(bool isFirstTurn)
{
    AWispenGameManager* Game = GetGameManager();
    int32 Local = 0, Remote = 0;
    if (!Game || !GetPlayerNumbers(Local, Remote, "CheckTurnChange"))
        return;
    const bool bMaster = IsOffline() || IsMasterClient();
    if (isFirstTurn)
    {
        if (bMaster)
        {
            Game->StartGhostSelection(1);
            TurnPlayerNumber = Local;
            Game->InputActive = true;
        }
        else
            TurnPlayerNumber = Remote;
        return;
    }
    bool P1 = false, P2 = false;
    Game->CheckReach(P1, P2);
    if (P1)
        UQVNBlueprintFunctionLibrary::DisplayWarn("プレイヤーAはリーチです！");
    if (P2)
        UQVNBlueprintFunctionLibrary::DisplayWarn("プレイヤーBはリーチです！");
    const bool bOwnReach = bMaster ? P1 : P2;
    const bool bOpponentReach = bMaster ? P2 : P1;
    if (TurnPlayerNumber == Local)
    {
        Game->InputActive = false;
        UQVNBlueprintFunctionLibrary::DisplayWarn("Turn to other");
        ExecuteChangeTurnEvent(bMaster, false, bOwnReach, bOpponentReach);
    }
    else
    {
        Game->StartGhostSelection(1);
        TurnPlayerNumber = Local;
        Game->InputActive = true;
        UQVNBlueprintFunctionLibrary::DisplayWarn("Turn to me");
        ExecuteChangeTurnEvent(bMaster, true, bOwnReach, bOpponentReach);
    }
}

// Without an item manager in the level the items' step is skipped.
void AWispenStateManager::OnFinishPlayMove(AGhostActor* ghost)
{
    UQVNBlueprintFunctionLibrary::Display("offline: OnFInishPlayMove");
    AWispenGameManager* Game = GetGameManager();
    if (!Game || !LocalPlayerInfo)
        return;
    if (ghost)
        if (AItemManager* Items = Game->GetItemManager())
            Items->afterMove(ghost);
    int32 Winner = -1, Loser = -1;
    const bool bEnded = Game->CheckGameEnd(Winner, Loser, TurnPlayerNumber == LocalPlayerInfo->PlayerNumber);
    if (bEnded && Winner >= 0 && Loser >= 0)
    {
        ExecuteEndGameEvent(Winner == LocalPlayerInfo->PlayerNumber);
        Game->SelectionMode = 0;
        Game->SelectionState = 0;
        Game->InputActive = true;
        return;
    }
    CheckTurnChange(false);
}

void AWispenStateManager::QuitBattle()
{
    if (AWispenNetworkManager* Network = GetNetworkManager())
        Network->ShutdownConnection();
    CurrentNetworkSequence = ENetworkSequence::Initial;
    TurnPlayerNumber = 0;
    LocalPlayerInfo.reset();
    RemotePlayerInfo.reset();
}

// ---- Receivers ----

using namespace WispenProtocol;

namespace
{
void Warn(const char* Text) { UQVNBlueprintFunctionLibrary::DisplayWarn(Text); }
void UnknownCommand() { UQVNBlueprintFunctionLibrary::DisplayError("Reiceived Unknown Command"); }
} // namespace

void AWispenStateManager::OnCustomEvent(int32, uint8 eventCode, const ExitGames::Common::Object& content)
{
    const ExitGames::Common::Hashtable* Held = content.getIf<ExitGames::Common::Hashtable>();
    const ExitGames::Common::Hashtable Table = Held ? *Held : ExitGames::Common::Hashtable();
    switch (eventCode)
    {
    case CODE_REQ: OnReceiveRequest(Table); break;
    case CODE_RES: OnReceiveResponse(Table); break;
    case CODE_PUB: OnReceivePublish(Table); break;
    default:
        UQVNBlueprintFunctionLibrary::DisplayError(FString::Printf("Reiceived Unknown EventCode: %d", int(eventCode)));
        break;
    }
}

void AWispenStateManager::EnqueueReceivedPhase(const ExitGames::Common::Hashtable& table)
{
    const ENetworkSequence Phase = static_cast<ENetworkSequence>(static_cast<uint8>(ReadInt32(table, 2)));
    const FDateTime ExecuteAt(ReadInt64(table, 4));
    const FDateTime Now = FDateTime::UtcNow();
    AppendSequence(Phase, ExecuteAt > Now ? ExecuteAt : Now);
}

void AWispenStateManager::OnReceiveRequest(ExitGames::Common::Hashtable table)
{
    AWispenNetworkManager* Network = GetNetworkManager();
    AWispenGameManager* Game = GetGameManager();
    ABoardManager* Board = Game ? Game->GetBoardManager() : nullptr;
    const int32 A = ReadInt32(table, 2), B = ReadInt32(table, 3), C = ReadInt32(table, 4), D = ReadInt32(table, 5);
    switch (ReadCommand(table))
    {
    case COM_SEQUENCE_UPDATE:
        Warn("Reiceived CODE_REQ -> COM_SEQUENCE_UPDATE");
        EnqueueReceivedPhase(table);
        if (Network)
            Network->SendSequenceUpdateResponse(static_cast<ENetworkSequence>(static_cast<uint8>(A)),
                                                FDateTime(ReadInt64(table, 4)));
        break;
    case COM_FINISH_CUTSCENE:
        Warn("Reiceived CODE_REQ -> COM_FINISH_CUTSCENE");
        OnRemoteFinishCutScene();
        if (Network)
            Network->SendFinishCutsceneResponse();
        break;
    case COM_READY_GAME_START:
        Warn("Reiceived CODE_REQ -> COM_READY_GAME_START");
        OnRemoteReadyGameStart();
        if (Network)
            Network->SendReadyGameStartResponse();
        break;
    case COM_MOVE:
        Warn("Reiceived CODE_REQ -> COM_MOVE");
        if (int32 Remote = 0; Network && Network->GetRemotePlayerNumber(Remote))
            TurnPlayerNumber = Remote;
        if (Game)
            Game->MoveGhost(A, B, true);
        if (Network)
            Network->SendMoveResponse(A, B);
        break;
    case COM_EXCHANGE:
        Warn("Reiceived CODE_REQ -> COM_EXCHANGE");
        if (Game)
            Game->ExchangeGhosts(A, B, true);
        if (Network)
            Network->SendExchangeResponse(A, B);
        break;
    case COM_ITEM:
        Warn("Reiceived CODE_REQ -> COM_ITEM");
        if (Game)
        {
            Game->setItem(static_cast<EItemType>(static_cast<uint8>(A)), true);
            Game->UseItem(B, C, D, true);
        }
        if (Network)
            Network->SendItemResponse(A, B, C, D);
        break;
    case COM_SELECT_GHOST:
        Warn("Reiceived CODE_REQ -> COM_SELECT_GHOST");
        if (Board)
            Board->SelectGhostById(A);
        if (Network)
            Network->SendSelectGhostResponse(A);
        break;
    case COM_DESELECT_GHOST:
        Warn("Reiceived CODE_REQ -> COM_DESELECT_GHOST");
        if (Board)
            Board->DeselectGhostById(A);
        if (Network)
            Network->SendDeselectGhostResponse(A);
        break;
    default: UnknownCommand(); break;
    }
}

void AWispenStateManager::OnReceiveResponse(ExitGames::Common::Hashtable table)
{
    switch (ReadCommand(table))
    {
    case COM_SEQUENCE_UPDATE:
        Warn("Reiceived CODE_RES -> COM_SEQUENCE_UPDATE");
        EnqueueReceivedPhase(table);
        break;
    case COM_FINISH_CUTSCENE: Warn("Reiceived CODE_RES -> COM_FINISH_CUTSCENE"); break;
    case COM_READY_GAME_START: Warn("Reiceived CODE_RES -> COM_READY_START_GAME"); break;
    case COM_MOVE: Warn("Reiceived CODE_RES -> COM_MOVE"); break;
    case COM_EXCHANGE: Warn("Reiceived CODE_RES -> COM_EXCHANGE"); break;
    case COM_ITEM: Warn("Reiceived CODE_RES -> COM_ITEM"); break;
    case COM_SELECT_GHOST: Warn("Reiceived CODE_RES -> COM_SELECT_GHOST"); break;
    case COM_DESELECT_GHOST: Warn("Reiceived CODE_RES -> COM_DESELECT_GHOST"); break;
    default: UnknownCommand(); break;
    }
}

void AWispenStateManager::OnReceivePublish(ExitGames::Common::Hashtable table)
{
    switch (ReadCommand(table))
    {
    case COM_ARRANGEMENT:
    {
        Warn("Reiceived CODE_PUB -> COM_ARRANGEMENT");
        ExitGames::Common::Int32Array Ids, Colours;
        table.read(uint8_t(2), Ids);
        table.read(uint8_t(3), Colours);
        const int32 Count = ReadInt32(table, 4);
        TArray<std::pair<int32, int32>> Pairs;
        for (int32 I = 0; I < Count && static_cast<size_t>(I) < Ids.size() && static_cast<size_t>(I) < Colours.size();
             ++I)
        {
            UQVNBlueprintFunctionLibrary::DisplayWarn(FString::Printf("Get arrangement of ghost id: %d", Ids[I]));
            Pairs.Add({Colours[I], Ids[I]});
        }
        if (AWispenGameManager* Game = GetGameManager())
            Game->ApplyArrangement(Pairs);
        break;
    }
    case COM_PLAYER_INFO:
        if (RemotePlayerInfo)
            RemotePlayerInfo->PlayerNumber = ReadInt32(table, 2);
        break;
    case COM_HMD_DATA: HmdDataReceivedEvent(ReadHmdData(table)); break;
    default: UnknownCommand(); break;
    }
}
