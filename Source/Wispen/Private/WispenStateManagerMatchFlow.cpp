// Match stages: bindings, player information, loading, handshakes, summons and arrangement.
#include "WispenStateManager.h"
#include "BoardManager.h"
#include "NetworkListener.h"
#include "QVNBlueprintFunctionLibrary.h"
#include "SelvarActorUtil.h"
#include "WispenGameManager.h"
#include "WispenNetworkManager.h"

namespace
{
constexpr FTimespan PhaseLeadTime(20'000'000); // 2 seconds
}

// With no network manager the answer is false, so callers then take the online path and must cope
// with a null manager there.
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

// On failure Local may already be written while Remote is not, so the outputs count only when the
// result is true. Caller merely labels the error message.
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
    // These handlers are plain assignments, so running this again replaces them and sends nothing
    // twice. They need no offline test because Send drops commands in that mode.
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
        bOwnMovePlaying = true; // until its end has run (OnFinishPlayMove)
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
    // The callbacks belong to this one listener. PhotonConnect creates a new one each time, so the
    // binding has to be made again after a reconnect.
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
    // Ghosts are chosen by the number in the local record, so that record must already hold the
    // number their owner was given in OnFinishLoadGame.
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
    // From here on the records carry the room's numbers, or 1 and 2 offline.
    LocalPlayerInfo->PlayerNumber = Local;
    RemotePlayerInfo->PlayerNumber = Remote;
    // The first argument is always the player in seat 1, so both machines set up the same board.
    // The flag says whether that player is the local one.
    if (LocalIsPlayer1())
        Game->InitBattle(*LocalPlayerInfo, *RemotePlayerInfo, true);
    else
        Game->InitBattle(*RemotePlayerInfo, *LocalPlayerInfo, false);
}

// Offline the phase is queued for now. Online only the master asks for it, with a lead that lets
// the message arrive before the phase is due: a request made at 12:00:00 names 12:00:02 UTC. On
// the other machine the call does nothing.
void AWispenStateManager::AdvancePhase(ENetworkSequence Next)
{
    if (IsOffline())
        AppendSequence(Next, FDateTime::UtcNow());
    else if (IsMasterClient())
        if (AWispenNetworkManager* Network = GetNetworkManager())
            Network->SendSequenceUpdateRequest(Next, FDateTime::UtcNow() + PhaseLeadTime);
}

// Both players must finish a stage before the master moves on, and either may be first. If the
// remote side reports first, RemoteHandshake only sets its flag; this call then finds it set and
// advances. In the opposite order RemoteHandshake advances. Offline the absent player's part is
// marked done at once.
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
    // The other machine only reports that it is done and leaves the decision to the master, so the
    // phase is requested once, not twice.
    if (!IsMasterClient())
    {
        if (AWispenNetworkManager* Network = GetNetworkManager())
            (Network->*ClientRequest)();
        return;
    }
    if (RemoteFlag)
        AdvancePhase(Next);
}

// Offline counts as master; the phase request it would send goes nowhere there, so the local
// handshake, which queues the phase offline, stays the only one to queue it.
void AWispenStateManager::RemoteHandshake(bool& LocalFlag, bool& RemoteFlag, ENetworkSequence Next)
{
    const bool bOffline = IsOffline();
    // Only the master collects both flags, so a report reaching the other machine changes nothing.
    if (!bOffline && !IsMasterClient())
        return;
    RemoteFlag = true;
    if (LocalFlag && !bOffline)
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
    // Seats are fixed but "player" is relative: on the machine in seat 1 this summons for seat 1,
    // and SummonsEnemy for the other; on the opponent's machine it is reversed.
    if (AWispenGameManager* Game = GetGameManager())
        Game->SummonGhostsOfSeat(LocalIsPlayer1(), characterType);
}

void AWispenStateManager::SummonsEnemy(ECharacterType characterType)
{
    if (AWispenGameManager* Game = GetGameManager())
        Game->SummonGhostsOfSeat(!LocalIsPlayer1(), characterType);
}

void AWispenStateManager::OnFinishSummons()
{
    // No player is local between the summons and ReadyGhostArrangement, which sets the number
    // again.
    if (AWispenGameManager* Game = GetGameManager())
        Game->LocalPlayerId = 0;
    // There is no handshake at this point: the master's own finish is enough to bring on the
    // arrangement.
    AdvancePhase(ENetworkSequence::Arranging);
}

void AWispenStateManager::ReadyGhostArrangement()
{
    AWispenGameManager* Game = GetGameManager();
    if (!Game || !LocalPlayerInfo)
        return;
    Game->LocalPlayerId = LocalPlayerInfo->PlayerNumber;
    // Removing first leaves exactly one binding if this phase runs again, and takes off
    // OnFinishPlayMove should it still be bound from play.
    Game->DelegateOnGhostMovementFinished.RemoveAll(this);
    Game->DelegateOnGhostMovementFinished.AddDynamic(this, &AWispenStateManager::OnFinishPlayArrangement);
    Game->StartGhostSelection(0);
    Game->StartPositioning();
    // Comes last, when the local player, the movement handler and the selection are all in place.
    ReachStage(EStage::Arranging);
}

void AWispenStateManager::OnFinishPlayArrangement(AGhostActor* ghost)
{
    AWispenGameManager* Game = GetGameManager();
    // Movements of the opponent's ghosts also end here. They are ignored, so they neither reset
    // the local selection nor turn input on.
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
    // Failing here leaves the arrangement's handler bound and the game not started, because
    // nothing has been changed yet.
    if (!GetPlayerNumbers(Local, Remote, "ReadyGhostMove"))
        return;
    Game->LocalPlayerId = Local;
    Game->NotifyGameStart();
    // The end of a movement now means a move, not an exchange, so the arrangement's handler gives
    // way to the one for play.
    Game->DelegateOnGhostMovementFinished.RemoveAll(this);
    Game->DelegateOnGhostMovementFinished.AddDynamic(this, &AWispenStateManager::OnFinishPlayMove);
    if (ABoardManager* Board = Game->GetBoardManager())
    {
        // Clears whatever selection and highlights the arrangement left, so play starts with a
        // plain board.
        Board->DeselectAllGhosts();
        Board->SetAllHighlights(ESquareHighlightType::SH_None);
    }
}
