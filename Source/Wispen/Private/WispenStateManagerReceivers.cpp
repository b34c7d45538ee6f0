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
    // Content that is not a Hashtable becomes an empty table, so the handlers below can take a
    // reference without a null check.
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

// Queues the phase named in a sequence command. Pass true for bPeersClock when ExecuteAt was
// written in the peer's time (a request) and false when it is this machine's own time coming back
// (a response). A table that does not decode queues nothing.
void AWispenStateManager::EnqueueReceivedPhase(const ExitGames::Common::Hashtable& table, bool bPeersClock)
{
    FSequenceUpdate Args;
    if (!Decode(table, Args))
        return;
    const ENetworkSequence Phase = static_cast<ENetworkSequence>(static_cast<uint8>(Args.Sequence));
    // Read once, so the clock sample and the comparison below use the same instant.
    const FDateTime Now = FDateTime::UtcNow();
    if (Args.SentAt > 0) // a sender that gives no time gives no sample
        PeerClock.Sample(FDateTime(Args.SentAt), Now);
    // The sample comes before this conversion, so PeerClock already has this message's times when
    // it converts.
    const FDateTime ExecuteAt = bPeersClock ? PeerClock.ToLocal(FDateTime(Args.ExecuteAt)) : FDateTime(Args.ExecuteAt);
    // A phase is never queued in the past: with ExecuteAt 12:00:00 and Now 12:00:02 it is queued
    // for 12:00:02.
    AppendSequence(Phase, ExecuteAt > Now ? ExecuteAt : Now);
}

namespace
{
// At most this many of the peer's actions wait for their stage; an honest peer sends a few.
constexpr int32 MaxHeldCommands = 1024;
} // namespace

// Runs CarryOut at once when its stage is reached, else holds it in arrival order for
// ReleaseHeldCommands. With bAfterOwnMove, the local player's move still playing is part of the
// decision too.
void AWispenStateManager::WhenReached(EStage Stage, std::function<void()> CarryOut, bool bAfterOwnMove)
{
    FHeldCommand Command{Stage, bAfterOwnMove, std::move(CarryOut)};
    // A command that is due still queues while others are held. Run directly, it would overtake
    // them: a deselect arriving behind a held move must wait for that move.
    if (HeldCommands.Num() == 0 && Command.IsDue(ReachedStage, bOwnMovePlaying))
    {
        Command.CarryOut();
        return;
    }
    // At the limit the new command is dropped and the held ones keep their places. A dropped
    // request gets no response, because the response is sent from CarryOut.
    if (HeldCommands.Num() >= MaxHeldCommands)
    {
        UQVNBlueprintFunctionLibrary::DisplayError("Too many commands from the opponent before their phase: ignored");
        return;
    }
    HeldCommands.Add(std::move(Command));
}

// The stage only rises: reaching Arranging after Game leaves it at Game. Held commands do not run
// here; that takes a call of ReleaseHeldCommands.
void AWispenStateManager::ReachStage(EStage Stage) { ReachedStage = std::max(ReachedStage, Stage); }

void AWispenStateManager::ReleaseHeldCommands()
{
    // Counts the due commands at the front only. With three held that are due, not due and due,
    // Due is 1 and the third stays behind the second, which keeps the arrival order.
    int32 Due = 0;
    while (Due < HeldCommands.Num() && HeldCommands[Due].IsDue(ReachedStage, bOwnMovePlaying))
        ++Due;
    if (Due == 0)
        return;
    // Taken out first: nothing is received while they run, so none can overtake them.
    TArray<FHeldCommand> Run(std::make_move_iterator(HeldCommands.begin()),
                             std::make_move_iterator(HeldCommands.begin() + Due));
    HeldCommands.erase(HeldCommands.begin(), HeldCommands.begin() + Due);
    for (FHeldCommand& C : Run)
        C.CarryOut();
}

namespace
{
void Received(const char* Kind, uint8 Command)
{
    UQVNBlueprintFunctionLibrary::DisplayWarn(FString::Printf("Reiceived %s -> %s", Kind, CommandName(Command)));
}
} // namespace

// The rules check the peer's moves, exchanges and item uses before they are carried out; a refused
// command is not answered, and the match is over for this player: later requests are ignored.
bool AWispenStateManager::RefuseCommand(uint8 Command, BoardRules::ERefusal Why)
{
    // An accepted command changes nothing here, and the caller goes on to carry it out.
    if (Why == BoardRules::ERefusal::None)
        return false;
    UQVNBlueprintFunctionLibrary::DisplayError(
        FString::Printf("Refused %s from the opponent: %s", CommandName(Command), BoardRules::RefusalName(Why)));
    // Set before the event, so whatever the event starts already sees the match as refused.
    bOpponentCheated = true;
    EventOnOpponentCheated();
    // True makes the caller leave its case before it touches the game or sends a response.
    return true;
}

void AWispenStateManager::OnReceiveRequest(ExitGames::Common::Hashtable table)
{
    // Nothing is logged, held or answered after a refusal.
    if (bOpponentCheated)
        return;
    const uint8 Command = ReadCommand(table);
    switch (Command)
    {
    // These run on arrival and do not queue behind held commands.
    case COM_SEQUENCE_UPDATE:
    case COM_FINISH_CUTSCENE:
    case COM_READY_GAME_START:
        Received("CODE_REQ", Command);
        CarryOutRequest(Command, table);
        break;
    case COM_EXCHANGE:
    case COM_SELECT_GHOST:
    case COM_DESELECT_GHOST:
        Received("CODE_REQ", Command);
        // The lambda copies the table, because it may run long after this call's parameter is
        // gone.
        WhenReached(EStage::Arranging, [this, Command, table] { CarryOutRequest(Command, table); });
        break;
    case COM_MOVE:
    case COM_ITEM:
        Received("CODE_REQ", Command);
        // The last argument also makes the command wait for the local player's own move to finish
        // playing. The rules are checked inside CarryOutRequest, so they judge the board as it is
        // then, not as it was on arrival.
        WhenReached(
            EStage::Game, [this, Command, table] { CarryOutRequest(Command, table); }, true);
        break;
    default: UnknownCommand(); break;
    }
}

// Does the work of one request, either on arrival or when it is released. Moves, exchanges and
// items go in a fixed order: decode, rules check, change to the game, response.
void AWispenStateManager::CarryOutRequest(uint8 Command, const ExitGames::Common::Hashtable& table)
{
    if (bOpponentCheated) // a command held for its stage behind the refused one
        return;
    AWispenNetworkManager* Network = GetNetworkManager();
    AWispenGameManager* Game = GetGameManager();
    ABoardManager* Board = Game ? Game->GetBoardManager() : nullptr;
    // Each request is carried out and answered only when its arguments fit the command's layout.
    switch (Command)
    {
    case COM_SEQUENCE_UPDATE:
        if (FSequenceUpdate A; Decode(table, A))
        {
            EnqueueReceivedPhase(table, true);
            // The response returns the peer's ExecuteAt unconverted, since a response is queued
            // without clock conversion on the side that receives it.
            if (Network)
                Network->SendSequenceUpdateResponse(static_cast<ENetworkSequence>(static_cast<uint8>(A.Sequence)),
                                                    FDateTime(A.ExecuteAt));
        }
        break;
    case COM_FINISH_CUTSCENE:
        OnRemoteFinishCutScene();
        if (Network)
            Network->SendFinishCutsceneResponse();
        break;
    case COM_READY_GAME_START:
        OnRemoteReadyGameStart();
        if (Network)
            Network->SendReadyGameStartResponse();
        break;
    case COM_MOVE:
        if (FMove A; Decode(table, A))
        {
            // Checked before the turn or the board changes, so a refused move leaves both as they
            // were.
            if (Game && RefuseCommand(Command, Game->CheckRemoteMove(A.FromSquareId, A.ToSquareId)))
                break;
            // Set before MoveGhost because OnFinishPlayMove and CheckTurnChange later read
            // TurnPlayerNumber as the player who moved. If the remote number is not known, it
            // stays as it was.
            if (int32 Remote = 0; Network && Network->GetRemotePlayerNumber(Remote))
                TurnPlayerNumber = Remote;
            if (Game)
                Game->MoveGhost(A.FromSquareId, A.ToSquareId, true);
            if (Network)
                Network->SendMoveResponse(A.FromSquareId, A.ToSquareId);
        }
        break;
    case COM_EXCHANGE:
        if (FExchange A; Decode(table, A))
        {
            if (Game && RefuseCommand(Command, Game->CheckRemoteExchange(A.GhostIdA, A.GhostIdB)))
                break;
            if (Game)
                Game->ExchangeGhosts(A.GhostIdA, A.GhostIdB, true);
            if (Network)
                Network->SendExchangeResponse(A.GhostIdA, A.GhostIdB);
        }
        break;
    case COM_ITEM:
        if (FItem A; Decode(table, A))
        {
            if (Game && RefuseCommand(Command, Game->CheckRemoteItem(static_cast<uint8>(A.ItemType), A.Target)))
                break;
            if (Game)
            {
                // UseItem is given no type, so the item has to be set first. The cast matches the
                // one in the check, so the type checked is the type used: 259 becomes 3 in both.
                Game->setItem(static_cast<EItemType>(static_cast<uint8>(A.ItemType)), true);
                Game->UseItem(A.Target, A.P1, A.P2, true);
            }
            if (Network)
                Network->SendItemResponse(A.ItemType, A.Target, A.P1, A.P2);
        }
        break;
    case COM_SELECT_GHOST:
        if (FSelectGhost A; Decode(table, A))
        {
            if (Board)
                Board->SelectGhostById(A.GhostId);
            if (Network)
                Network->SendSelectGhostResponse(A.GhostId);
        }
        break;
    case COM_DESELECT_GHOST:
        if (FDeselectGhost A; Decode(table, A))
        {
            if (Board)
                Board->DeselectGhostById(A.GhostId);
            if (Network)
                Network->SendDeselectGhostResponse(A.GhostId);
        }
        break;
    default: break;
    }
}

// Only the sequence response has an effect, as it queues the phase here; the other known responses
// are just logged.
void AWispenStateManager::OnReceiveResponse(ExitGames::Common::Hashtable table)
{
    const uint8 Command = ReadCommand(table);
    switch (Command)
    {
    case COM_SEQUENCE_UPDATE:
        Received("CODE_RES", Command);
        // The time is the one this machine sent, echoed back, so it is already on the local clock.
        EnqueueReceivedPhase(table, false);
        break;
    case COM_READY_GAME_START: Warn("Reiceived CODE_RES -> COM_READY_START_GAME"); break;
    case COM_FINISH_CUTSCENE:
    case COM_MOVE:
    case COM_EXCHANGE:
    case COM_ITEM:
    case COM_SELECT_GHOST:
    case COM_DESELECT_GHOST: Received("CODE_RES", Command); break;
    default: UnknownCommand(); break;
    }
}

void AWispenStateManager::OnReceivePublish(ExitGames::Common::Hashtable table)
{
    // Unlike requests, publications are not answered.
    switch (ReadCommand(table))
    {
    case COM_ARRANGEMENT:
        Received("CODE_PUB", COM_ARRANGEMENT);
        // The colours of the peer's ghosts, once they are summoned here.
        WhenReached(EStage::Arranging, [this, table] { ApplyReceivedArrangement(table); });
        break;
    case COM_PLAYER_INFO:
        // Without a RemotePlayerInfo to fill, the message is ignored before it is decoded.
        if (FPlayerInfoCommand A; RemotePlayerInfo && Decode(table, A))
            RemotePlayerInfo->PlayerNumber = A.PlayerNumber;
        break;
    case COM_HMD_DATA:
        // Set before the event, so its handlers already see that the peer sends samples.
        bOpponentSendsSamples = true;
        HmdDataReceivedEvent(ReadHmdData(table));
        break;
    default: UnknownCommand(); break;
    }
}

void AWispenStateManager::ApplyReceivedArrangement(const ExitGames::Common::Hashtable& table)
{
    FArrangement A;
    if (!Decode(table, A))
        return;
    TArray<std::pair<int32, int32>> Pairs;
    // The shortest of the three lengths ends the loop: a Count of 8 with 8 ids and 6 colours gives
    // 6 pairs. A Count of zero or less gives none.
    for (int32 I = 0;
         I < A.Count && static_cast<size_t>(I) < A.GhostIds.size() && static_cast<size_t>(I) < A.Colours.size(); ++I)
    {
        UQVNBlueprintFunctionLibrary::DisplayWarn(FString::Printf("Get arrangement of ghost id: %d", A.GhostIds[I]));
        // Colour first, then ghost id. Both are int32, so a swapped pair would still compile.
        Pairs.Add({A.Colours[I], A.GhostIds[I]});
    }
    if (AWispenGameManager* Game = GetGameManager())
        Game->ApplyArrangement(Pairs);
}
