// Received game commands: requests, responses and publications from the peer.
#include "WispenStateManager.h"
#include "BoardManager.h"
#include "NetworkCommands.h"
#include "NetworkListener.h"
#include "QVNBlueprintFunctionLibrary.h"
#include "SelvarActorUtil.h"
#include "WispenGameManager.h"
#include "WispenNetworkManager.h"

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
