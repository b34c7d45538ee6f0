// Turns: the turn change, the end of a move and the end of a match.
#include "WispenStateManager.h"
#include "Battle/Item/ItemManager.h"
#include "NetworkListener.h"
#include "QVNBlueprintFunctionLibrary.h"
#include "SelvarActorUtil.h"
#include "WispenGameManager.h"
#include "WispenNetworkManager.h"

// On entry after a move, TurnPlayerNumber still names the player who has just moved, and the turn
// passes to the other one. Without a game manager or both player numbers nothing happens.
void AWispenStateManager::CheckTurnChange(bool isFirstTurn)
{
    AWispenGameManager* Game = GetGameManager();
    int32 Local = 0, Remote = 0;
    if (!Game || !GetPlayerNumbers(Local, Remote, "CheckTurnChange"))
        return;
    const bool bMaster = LocalIsPlayer1();
    if (isFirstTurn)
    {
        // Player 1 opens the match; the other machine only records that the remote player is on
        // turn.
        if (bMaster)
        {
            Game->StartGhostSelection(1);
            TurnPlayerNumber = Local;
            Game->InputActive = true;
        }
        else
            TurnPlayerNumber = Remote;
        ReachStage(EStage::Game); // the peer's moves may come now
        return;
    }
    bool P1 = false, P2 = false;
    Game->CheckReach(P1, P2);
    if (P1)
        UQVNBlueprintFunctionLibrary::DisplayWarn("プレイヤーAはリーチです！");
    if (P2)
        UQVNBlueprintFunctionLibrary::DisplayWarn("プレイヤーBはリーチです！");
    // CheckReach answers by seat, the event wants own and opponent. With P1 true and P2 false,
    // player 1's machine passes true, false and player 2's passes false, true.
    const bool bOwnReach = bMaster ? P1 : P2;
    const bool bOpponentReach = bMaster ? P2 : P1;
    // TurnPlayerNumber stays Local here; it becomes the remote number when the peer's move is
    // carried out.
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
    // Items act before the end check, so their changes count toward the result.
    if (ghost)
        if (AItemManager* Items = Game->GetItemManager())
            Items->afterMove(ghost);
    bOwnMovePlaying = false; // the peer's next move or item may come now
    int32 Winner = -1, Loser = -1;
    // The last argument says whether the local player made this move, so it must be read before
    // CheckTurnChange reassigns TurnPlayerNumber.
    const bool bEnded = Game->CheckGameEnd(Winner, Loser, TurnPlayerNumber == LocalPlayerInfo->PlayerNumber);
    if (bEnded && Winner >= 0 && Loser >= 0)
    {
        ExecuteEndGameEvent(Winner == LocalPlayerInfo->PlayerNumber);
        Game->SelectionMode = 0;
        Game->SelectionState = 0;
        Game->InputActive = true;
        // Returning here keeps the turn from passing after the match has ended.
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
    // With this cleared, a move that finishes later returns early from OnFinishPlayMove.
    LocalPlayerInfo.reset();
    RemotePlayerInfo.reset();
}
